#!/usr/bin/env bash
# The emulator of the test programs: runs one under Wine and hands on its output in Unix lines.
# Wine's C run time writes CR LF, which would end up in the case names that CTest reads from
# --gtest_list_tests.
set -o pipefail
wine "$@" 2>&1 | tr -d '\r'
