// The run time: items, calls, classes, errors, start-up.
#pragma once

#include "corvane/classes.h"
#include "corvane/errors.h"
#include "corvane/frame.h"
#include "corvane/gc.h"
#include "corvane/item.h"
#include "corvane/settings.h"
#include "corvane/startup.h"
#include "corvane/symbol.h"
