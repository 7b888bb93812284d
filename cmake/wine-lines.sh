#!/usr/bin/env bash
# The emulator of the test programs: runs one under Wine and hands its output on in Unix lines.
set -o pipefail
wine "$@" 2>&1 | tr -d '\r'
