#pragma once
// Marks a garment whose bones swing with secondary motion. The role finds these on its items and
// removes them; the motion itself is not part of this kit.
#include "engine/Component.h"

class SpringSkeleton : public engine::Cloneable<SpringSkeleton> {};
