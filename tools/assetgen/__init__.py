"""Build-time generator of the game's art, sounds and data tree.

Every module writes through `output.Tree`, which keeps the list of files it wrote so that the
contact sheet, the manifest and the stale-file clean-up all see the same set. Nothing here reads
the clock or an unseeded random source: the same inputs give the same bytes.
"""
