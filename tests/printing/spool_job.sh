#!/bin/sh
# spool_job.sh <dir>: the port of the test printers. Keeps the print job that arrives on standard
# input as <dir>/<title>.ps, the title taken from the job's %%Title comment with every character
# but letters, digits, '-' and '_' turned into '_', so that each test finds its own job.
dir=$1
mkdir -p "$dir"
job=$(mktemp "$dir/.job.XXXXXX")
cat >"$job"
title=$(sed -n '/^%%EndComments/q; s/^%%Title: //p' "$job" | head -n 1 | tr -d '\r\n' | tr -c 'A-Za-z0-9_-' '_')
mv -f "$job" "$dir/${title:-untitled}.ps"
