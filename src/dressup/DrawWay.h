#pragma once
// Editor marker of a path point; it carries no data and does nothing at run time.
#include "engine/Component.h"

class DrawWay : public engine::Cloneable<DrawWay> {};
