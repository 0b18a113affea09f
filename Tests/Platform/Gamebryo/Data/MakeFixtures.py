#!/usr/bin/env python3
"""Writes the NIF 10.2.0.0, KF and KFM fixtures of the Gamebryo tests with PyFFI,
an independent reader and writer that works from the community's public format
descriptions (nif.xml, kfm.xml). Run by hand with PyFFI on PYTHONPATH:

    python3 MakeFixtures.py <output folder>

The files are committed; the tests check what they hold and that our writer
saves them byte for byte as they are."""
import os
import sys

from pyffi.formats.kfm import KfmFormat
from pyffi.formats.nif import NifFormat

VERSION = NifFormat.version_number("10.2.0.0")


def _tree_once(self, block_type=None, follow_all=True, unique=False):
    """Each block once: PyFFI's nif.xml holds a light's affected nodes as
    references, so a light naming its node makes a cycle that PyFFI's own
    walk (used only to gather the strings of newer versions) never leaves."""
    seen, stack = set(), [self]
    while stack:
        block = stack.pop()
        if id(block) in seen:
            continue
        seen.add(id(block))
        if block_type is None or isinstance(block, block_type):
            yield block
        stack.extend(child for child in reversed(list(block.get_refs())) if child is not None)


NifFormat.NiObject.tree = _tree_once


def matrix(obj, rows):
    obj.rotation.m_11, obj.rotation.m_12, obj.rotation.m_13 = rows[0]
    obj.rotation.m_21, obj.rotation.m_22, obj.rotation.m_23 = rows[1]
    obj.rotation.m_31, obj.rotation.m_32, obj.rotation.m_33 = rows[2]


def place(obj, name, translation=(0.0, 0.0, 0.0), rows=((1, 0, 0), (0, 1, 0), (0, 0, 1)), scale=1.0):
    obj.name = name.encode()
    obj.flags = 0x000C
    obj.translation.x, obj.translation.y, obj.translation.z = translation
    matrix(obj, rows)
    obj.scale = scale


def write_nif(path, roots):
    # The header's group count ("Unknown Int 2" in PyFFI's nif.xml) stays 0.
    data = NifFormat.Data(version=VERSION, user_version=0)
    data.roots = roots
    with open(path, "wb") as stream:
        data.write(stream)


def box_shape():
    shape = NifFormat.NiTriShape()
    place(shape, "BoxShape", (0.0, 0.0, 0.5))
    shape_data = NifFormat.NiTriShapeData()
    corners = [(x, y, z) for z in (-0.5, 0.5) for y in (-0.5, 0.5) for x in (-0.5, 0.5)]
    shape_data.num_vertices = len(corners)
    shape_data.has_vertices = True
    shape_data.vertices.update_size()
    for vertex, (x, y, z) in zip(shape_data.vertices, corners):
        vertex.x, vertex.y, vertex.z = x, y, z
    shape_data.num_uv_sets = 1
    shape_data.has_uv = True
    shape_data.uv_sets.update_size()
    for uv, (x, y, _) in zip(shape_data.uv_sets[0], corners):
        uv.u, uv.v = x + 0.5, y + 0.5
    shape_data.center.x, shape_data.center.y, shape_data.center.z = 0.0, 0.0, 0.0
    shape_data.radius = 0.8660254
    faces = [(0, 2, 1), (1, 2, 3), (4, 5, 6), (5, 7, 6), (0, 1, 4), (1, 5, 4),
             (2, 6, 3), (3, 6, 7), (0, 4, 2), (2, 4, 6), (1, 3, 5), (3, 7, 5)]
    shape_data.num_triangles = len(faces)
    shape_data.num_triangle_points = 3 * len(faces)
    shape_data.has_triangles = True
    shape_data.triangles.update_size()
    for triangle, (a, b, c) in zip(shape_data.triangles, faces):
        triangle.v_1, triangle.v_2, triangle.v_3 = a, b, c
    shape.data = shape_data

    material = NifFormat.NiMaterialProperty()
    material.name = b"BoxMaterial"
    material.diffuse_color.r, material.diffuse_color.g, material.diffuse_color.b = 0.8, 0.4, 0.2
    material.glossiness = 10.0
    material.alpha = 1.0
    texturing = NifFormat.NiTexturingProperty()
    texturing.apply_mode = 2
    texturing.texture_count = 7
    texturing.has_base_texture = True
    external = NifFormat.NiSourceTexture()
    external.use_external = 1
    external.file_name = b"box.tga"
    external.pixel_layout = 6
    external.use_mipmaps = 2
    external.alpha_format = 3
    external.is_static = 1
    external.direct_render = True
    texturing.base_texture.source = external
    texturing.base_texture.clamp_mode = 3
    texturing.base_texture.filter_mode = 2
    texturing.has_detail_texture = True
    embedded = NifFormat.NiSourceTexture()
    embedded.use_external = 0
    embedded.file_name = b"checker.tga"
    pixels = NifFormat.NiPixelData()
    pixels.pixel_format = 1
    pixels.red_mask, pixels.green_mask, pixels.blue_mask, pixels.alpha_mask = 0xFF, 0xFF00, 0xFF0000, 0xFF000000
    pixels.bits_per_pixel = 32
    for i, value in enumerate([129, 8, 130, 32, 0, 65, 12, 0]):
        pixels.unknown_8_bytes[i] = value
    pixels.num_mipmaps = 1
    pixels.bytes_per_pixel = 4
    pixels.mipmaps.update_size()
    pixels.mipmaps[0].width, pixels.mipmaps[0].height, pixels.mipmaps[0].offset = 2, 2, 0
    texels = [255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128]
    pixels.num_pixels = len(texels)
    pixels.pixel_data.update_size()
    for i, value in enumerate(texels):
        pixels.pixel_data[0][i] = value
    embedded.pixel_data = pixels
    embedded.pixel_layout = 6
    embedded.use_mipmaps = 2
    embedded.alpha_format = 3
    embedded.is_static = 1
    embedded.direct_render = True
    texturing.detail_texture.source = embedded
    texturing.detail_texture.clamp_mode = 3
    texturing.detail_texture.filter_mode = 2
    shape.num_properties = 2
    shape.properties.update_size()
    shape.properties[0] = material
    shape.properties[1] = texturing
    return shape


def scene_nif(path):
    root = NifFormat.NiNode()
    place(root, "Scene")
    box = NifFormat.NiNode()
    place(box, "Box", (1.0, 2.0, 3.0), ((0, -1, 0), (1, 0, 0), (0, 0, 1)), 2.0)
    box.num_children = 1
    box.children.update_size()
    box.children[0] = box_shape()

    camera = NifFormat.NiCamera()
    place(camera, "Camera", (0.0, -10.0, 2.0))
    camera.frustum_left, camera.frustum_right = -0.5, 0.5
    camera.frustum_top, camera.frustum_bottom = 0.375, -0.375
    camera.frustum_near, camera.frustum_far = 1.0, 500.0
    camera.viewport_left, camera.viewport_right, camera.viewport_top, camera.viewport_bottom = 0.0, 1.0, 1.0, 0.0
    camera.lod_adjust = 1.0

    # Held only by the root's effect list: no node has it as a child.
    lamp = NifFormat.NiDirectionalLight()
    place(lamp, "Lamp", (0.0, 0.0, 10.0))
    lamp.switch_state = True
    lamp.num_affected_nodes = 1
    lamp.affected_nodes.update_size()
    lamp.affected_nodes[0] = root
    lamp.dimmer = 0.75
    lamp.diffuse_color.r, lamp.diffuse_color.g, lamp.diffuse_color.b = 1.0, 0.9, 0.8

    root.num_children = 2
    root.children.update_size()
    root.children[0] = box
    root.children[1] = camera
    root.num_effects = 1
    root.effects.update_size()
    root.effects[0] = lamp
    write_nif(path, [root])


def slide_kf(path):
    sequence = NifFormat.NiControllerSequence()
    sequence.name = b"Slide"
    palette = NifFormat.NiStringPalette()
    palette.palette.palette = b"Box\x00NiTransformController\x00"
    palette.palette.length = len(palette.palette.palette)
    keys = NifFormat.NiTransformData()
    keys.num_rotation_keys = 2
    keys.rotation_type = 1
    keys.quaternion_keys.update_size()
    for key, (time, w, z) in zip(keys.quaternion_keys, [(0.0, 1.0, 0.0), (2.0, 0.70710677, 0.70710677)]):
        key.time = time
        key.value.w, key.value.x, key.value.y, key.value.z = w, 0.0, 0.0, z
    keys.translations.num_keys = 3
    keys.translations.interpolation = 1
    keys.translations.keys.update_size()
    for key, (time, x) in zip(keys.translations.keys, [(0.0, 0.0), (1.0, 4.0), (2.0, 6.0)]):
        key.time = time
        key.value.x, key.value.y, key.value.z = x, 0.0, 0.0
    interpolator = NifFormat.NiTransformInterpolator()
    interpolator.translation.x = 0.0
    interpolator.rotation.w = 1.0
    interpolator.scale = 1.0
    interpolator.data = keys
    sequence.num_controlled_blocks = 1
    sequence.unknown_int_1 = 1
    sequence.controlled_blocks.update_size()
    block = sequence.controlled_blocks[0]
    block.interpolator = interpolator
    block.string_palette = palette
    block.node_name_offset = 0
    block.property_type_offset = -1
    block.controller_type_offset = 4
    block.variable_1_offset = -1
    block.variable_2_offset = -1
    sequence.weight = 1.0
    sequence.cycle_type = 2
    sequence.frequency = 1.0
    sequence.start_time = 0.0
    sequence.stop_time = 2.0
    sequence.target_name = b"Scene"
    sequence.string_palette = palette
    write_nif(path, [sequence])


def actor_kfm(path):
    data = KfmFormat.Data(version=KfmFormat.version_number("2.2.0.0b"))
    kfm = data.kfm
    kfm.unknown_byte = 1
    kfm.nif_file_name = b"Scene.nif"
    kfm.master = b"Scene"
    kfm.unknown_int_1 = 1
    kfm.unknown_int_2 = 0
    kfm.unknown_float_1 = 0.25
    kfm.unknown_float_2 = 0.5
    kfm.num_animations = 2
    kfm.animations.update_size()
    for animation, (code, name, index) in zip(kfm.animations, [(1, b"Slide.kf", 0), (7, b"Slide.kf", 0)]):
        animation.event_code = code
        animation.kf_file_name = name
        animation.index = index
    walk, rest = kfm.animations
    walk.num_transitions = 1
    walk.transitions.update_size()
    walk.transitions[0].animation = 7
    walk.transitions[0].type = 2
    walk.transitions[0].duration = 0.4
    walk.transitions[0].num_intermediate_anims = 1
    walk.transitions[0].intermediate_anims.update_size()
    walk.transitions[0].intermediate_anims[0].unknown_int = 1
    walk.transitions[0].intermediate_anims[0].event = b"start"
    rest.num_transitions = 1
    rest.transitions.update_size()
    rest.transitions[0].animation = 1
    rest.transitions[0].type = 5
    kfm.unknown_int_3 = 0
    with open(path, "wb") as stream:
        data.write(stream)


if __name__ == "__main__":
    folder = sys.argv[1]
    scene_nif(os.path.join(folder, "Scene.nif"))
    slide_kf(os.path.join(folder, "Slide.kf"))
    actor_kfm(os.path.join(folder, "Actor.kfm"))
