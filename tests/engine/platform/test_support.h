#pragma once

// Helpers shared by the platform tests: a temp folder, an environment
// variable set for a scope, and the log lines written in a scope.

#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

using ScopedTempDir = testing_support::TempDir;
using testing_support::LogCapture;
using testing_support::ScopedEnv;
