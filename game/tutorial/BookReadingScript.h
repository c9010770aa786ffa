#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class Button;
class CanvasGroup;
class GameObject;
class Text;

// The tutorial's dialogue panel: types one line of guidance at a time, shows the next
// button once the line is complete, and on next either types the following line or
// closes and hands the player what the next task needs (the joystick, the reference
// view's close button, the grooming controls, the counter marker); after the last line
// it ends the tutorial day. While it is open the payment tap and the tool pick-up are
// ignored. TutorialController opens it; the scene sets the fields and the lines.
class BookReadingScript : public Component {
public:
    static constexpr int kDefaultLineCount = 19;
    static constexpr const char* kPlaceholderLine = "Link the container trailer and supply it.";

    Text* Task = nullptr;
    Button* nextButton = nullptr;
    Button* SkipButton = nullptr;
    GameObject* dailogueHolder = nullptr;
    CanvasGroup* JoyStickController = nullptr;
    CanvasGroup* WorkingController = nullptr;
    std::vector<std::string> story = std::vector<std::string>(kDefaultLineCount, kPlaceholderLine);
    float waitTime1 = 0.1f;
    float waitTime2 = 0.05f;
    int textIndex = 0;
    bool isActive = false;

    // The first one created.
    static inline BookReadingScript* instance = nullptr;

    void Awake() override;
    void Start() override;

    // Opens the panel, hides the joystick and types line `textIndex`.
    void SetNext();
    // The tutorial's next step was taken: its line opens; when a line is still open, the
    // dialogue first moves on to the step's own line.
    void StepTaken();
    void btnBook();
    void onSkippClicked();

    // The grooming controls the reference step fades: WorkingController, or, when the
    // scene left it unset, the working area's own chair-view controls.
    CanvasGroup* groomingControls() const;

    // The current line has been typed out in full.
    bool lineComplete() const { return lineComplete_; }

private:
    // What pressing next does when the counter reaches `index`: close the panel and
    // hand something back, or (for indices not in the table) type that line at once.
    enum class OnClose {
        GiveJoystick,        // the player walks to the next place
        ShowReferenceClose,  // the reference view's own close button
        GiveGroomingControls,
        ShowCounterMarker,
        JustClose,
        EndDay,
    };
    struct Closing {
        int index;
        OnClose action;
    };
    static const Closing* ClosingAt(int index);

    void Close(OnClose action);
    void CatchUp();
    void ClosePanel();
    void StartTyping();
    Routine TypeLine();

    bool lineComplete_ = false;
};

} // namespace bd
