#pragma once
// The markers file is the logger's: a recording writes it beside its log.
#include "logger/marker_file.h"
