"""Particle textures (the particle files themselves are hand-written in assets/Images/)."""
from PIL import ImageChops

from . import draw as D


def textures():
    """Textures named by the particle files, resolved against their folder "Images/"."""
    spark = D.glow(32, 32, (255, 255, 255), 0.5, 2.2)
    bubble = D.new(32, 32)
    ring = ImageChops.subtract(D.ellipse_mask(32, 32, (2, 2, 30, 30)), D.ellipse_mask(32, 32, (6, 6, 26, 26)))
    D.fill(bubble, (255, 255, 255, 150), ring)
    D.fill(bubble, (255, 255, 255, 40), D.ellipse_mask(32, 32, (6, 6, 26, 26)))
    D.fill(bubble, (255, 255, 255, 200), D.ellipse_mask(32, 32, (9, 8, 15, 13)))
    return {"particle_spark.png": spark, "particle_bubble.png": bubble}


def light(star_shaped):
    """"game_light.png" (a soft round light) and "game_light_1.png" (a four-point sparkle), white so
    that the explosion's colours tint them."""
    s = 64
    img = D.scale_alpha(D.glow(s, s, (255, 255, 255), 0.5, 1.6), 0.9)
    if star_shaped:
        rays = D.polygon_mask(s, s, D.star_points(s / 2, s / 2, 31, 5, n=4, rotation=0))
        D.fill(img, (255, 255, 255, 230), rays)
    return img
