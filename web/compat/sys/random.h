// The browser tool chain's header uses size_t without declaring it.
#pragma once
#include <stddef.h>
#include_next <sys/random.h>
