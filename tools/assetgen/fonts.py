"""Font faces used by the generator (Debian packages fonts-dejavu-core, fonts-nanum, fonts-dseg)."""
from PIL import ImageFont

LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
KOREAN_BOLD = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"
KOREAN = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"
DIGITAL = "/usr/share/fonts/truetype/dseg/DSEG14Classic-Italic.ttf"

# Files whose change must regenerate the tree.
ALL_FACES = [LATIN_BOLD, LATIN, KOREAN_BOLD, KOREAN, DIGITAL]

_cache = {}


def face(path, size):
    key = (path, size)
    if key not in _cache:
        _cache[key] = ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
    return _cache[key]


def caption_face(lang, size):
    """The bold face for a caption in a language ("en" or "kr")."""
    return face(KOREAN_BOLD if lang == "kr" else LATIN_BOLD, size)
