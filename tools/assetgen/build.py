"""The whole run: art, content, fonts, sounds, clean-up, contact sheet."""
import io
import os

from . import app_icon, catalogue, contact, content
from .output import Tree


MANIFEST = "manifest.txt"


def external_inputs():
    """Files outside the source tree that the output depends on."""
    from . import fonts
    ext = list(fonts.ALL_FACES) + list(content.INPUTS)
    try:
        from . import sounds
        ext += sounds.EXTERNAL_INPUTS
    except ImportError:
        pass
    return ext


def run(source, out, sheet_path, sounds=True):
    tree = Tree(out)
    catalogue.build(tree, jobs=min(4, os.cpu_count() or 1))
    content.copy_source(source, tree)
    content.copy_fonts(tree)
    if sounds:
        from . import sounds as snd
        snd.build(tree, jobs=min(4, os.cpu_count() or 1))
    app_icon.write(tree)
    # Every file of the tree, so that the game can tell a whole tree from a damaged one.
    listing = "".join(rel + "\n" for rel in sorted(tree.files))
    tree.write_bytes(MANIFEST, listing.encode())
    tree.remove_stale(keep_prefixes=() if sounds else ("Sound/",))
    if sheet_path:
        buf = io.BytesIO()
        contact.sheet({k: tree.files[k] for k in tree.sheet}).save(buf, "PNG", compress_level=6)
        os.makedirs(os.path.dirname(os.path.abspath(sheet_path)), exist_ok=True)
        with open(sheet_path, "wb") as f:
            f.write(buf.getvalue())
        # mock-ups of the screens beside the sheet, for review
        from . import previews
        previews.write(tree.files, os.path.join(os.path.dirname(os.path.abspath(sheet_path)), "asset_previews"))
    return tree
