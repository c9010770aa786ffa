#pragma once
#include "platform/engine/Component.h"

namespace bd {

class NavCrowd;

// A moving body the crowd's agents steer around without it following a path: the
// player. Each step the crowd reads its position from its transform and its velocity
// from how far it moved, so agents anticipate where it is going. The crowd never
// moves it and nothing is written back to the transform; it need not stand on the mesh.
class NavMeshObstacle : public Component {
public:
    float radius = 0.35f;
    float height = 1.8f;

    ~NavMeshObstacle() override;

    bool isInCrowd() const { return crowd_ != nullptr && slot_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavCrowd;
    void Attach();
    void Detach();

    NavCrowd* crowd_ = nullptr;
    int slot_ = -1;
};

} // namespace bd
