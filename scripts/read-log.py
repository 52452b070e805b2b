#!/usr/bin/env python3
# Prints a plug-in's debug log (WMSLog/.../yyyy-mm-dd.Log) as UTF-8. The log is in the code page GB18030 but
# for the replies as received, which a service sends in UTF-8: each line's time and caption (all before its
# first "<") are read as GB18030, the rest as UTF-8 where it is UTF-8, else as GB18030.
#   scripts/read-log.py FILE
import re
import sys

for line in open(sys.argv[1], "rb"):
    head, rest = re.match(rb"(\d\d:\d\d:\d\d:\d{3}:[^<]*)?(.*)", line, re.S).groups(b"")
    try:
        rest = rest.decode("utf-8")
    except UnicodeDecodeError:
        rest = rest.decode("gb18030", "replace")
    sys.stdout.buffer.write((head.decode("gb18030", "replace") + rest).encode("utf-8"))
