#!/usr/bin/python3
"""Writes the game's asset tree: art, sounds, fonts and the hand-written content of assets/.

    generate_assets.py --source assets --out build/assets [--contact-sheet FILE] [--no-sounds]
                       [--depfile FILE --depfile-target TARGET]

Same inputs, same bytes: no clocks, fixed random seeds, no time stamps in any file.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import build  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", required=True, help="folder of hand-written content (assets/)")
    ap.add_argument("--out", required=True, help="asset tree to write")
    ap.add_argument("--contact-sheet", help="where to write the contact sheet (default: beside the tree)")
    ap.add_argument("--no-sounds", action="store_true", help="skip the sound synthesis (quick art checks)")
    ap.add_argument("--depfile", help="write the list of inputs read, in make syntax")
    ap.add_argument("--depfile-target", help="the target named in the depfile")
    args = ap.parse_args()
    sheet = args.contact_sheet or os.path.join(os.path.dirname(os.path.abspath(args.out)), "contact_sheet.png")
    build.run(args.source, args.out, sheet, sounds=not args.no_sounds)
    if args.depfile:
        from assetgen import deps
        deps.write_depfile(args.depfile, args.depfile_target or args.out,
                           deps.inputs(args.source, build.external_inputs()))


if __name__ == "__main__":
    main()
