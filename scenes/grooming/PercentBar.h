#pragma once

namespace bd {

class Image;

// The working view's bar: fills to a whole percentage (54 fills it to 0.54), clamped to
// 0..100. A view of the grooming job: the working view's builder has it listen to the
// job's percentage, so the bar follows every style, not just a face mask's coverage.
class PercentBar {
public:
    explicit PercentBar(Image& bar) : bar_(&bar) {}
    void Show(float percentage) const;

private:
    Image* bar_;
};

} // namespace bd
