#!/usr/bin/env python3
"""Prints the size of each file of the built site, as stored and as sent gzip-compressed."""
import gzip
import pathlib
import sys

site = pathlib.Path(sys.argv[1])
total_raw = total_gz = 0
for path in sorted(p for p in site.iterdir() if p.is_file()):
    data = path.read_bytes()
    packed = len(gzip.compress(data, 6))
    total_raw += len(data)
    total_gz += packed
    print(f"  {path.name:16} {len(data) / 1e6:7.2f} MB  ({packed / 1e6:.2f} MB gzip)")
print(f"  {'site':16} {total_raw / 1e6:7.2f} MB  ({total_gz / 1e6:.2f} MB gzip)")
