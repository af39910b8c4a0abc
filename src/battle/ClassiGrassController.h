// ClassiGrassController: a grass tile that the strongest bullets (class 5) burn on contact.
#pragma once

#include "platform/core/Engine.h"

namespace iv {

class ClassiGrassController : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace iv
