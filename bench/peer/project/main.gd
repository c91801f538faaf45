# The level screen as the game shows it at level 90: its pictures (pre-rasterised PNGs at their
# drawn size), its outlined labels in the same CJK font, and three skeletons of Bone2D chains
# swinging every frame. Quits after --frames=N frames (default 300).
#
# Prints "frame-N" once the N-th frame that shows the scene has been drawn, for each N of the
# environment's SCENE_FRAME_MARKS ("1,61,291"), as the preloaded marker does for the game with
# FRAME_MARKS: the first frame Godot presents is its boot splash, before the scene is loaded.
extends Node2D

var frames_to_run = 300
var frame = 0
var bones = []
var drawn = 0
var marks = []

func _color(c):
	return Color(c[0], c[1], c[2], c[3])

func _on_frame_drawn():
	drawn += 1
	if drawn in marks:
		print("frame-%d" % drawn)

func _ready():
	for a in OS.get_cmdline_args():
		if a.begins_with("--frames="):
			frames_to_run = int(a.substr(9, a.length() - 9))
	for m in OS.get_environment("SCENE_FRAME_MARKS").split(",", false):
		marks.append(int(m))
	VisualServer.connect("frame_post_draw", self, "_on_frame_drawn")
	var f = File.new()
	f.open("res://scene/scene.json", File.READ)
	var scene = parse_json(f.get_as_text())
	f.close()
	var textures = {}
	var part_texture = null
	for s in scene["sprites"]:
		var node
		if s.has("png"):
			var name = s["png"]
			if not textures.has(name):
				var img = Image.new()
				img.load("res://scene/" + name)
				var tex = ImageTexture.new()
				tex.create_from_image(img, Texture.FLAG_FILTER)
				textures[name] = tex
			node = Sprite.new()
			node.texture = textures[name]
			var area = node.texture.get_width() * node.texture.get_height()
			if part_texture == null or area < part_texture.get_width() * part_texture.get_height():
				part_texture = node.texture
			var size = node.texture.get_size()
			node.scale = Vector2(s["w"] / size.x, s["h"] / size.y)
		else:
			node = Polygon2D.new()
			var w = s["w"] / 2.0
			var h = s["h"] / 2.0
			node.polygon = PoolVector2Array([Vector2(-w, -h), Vector2(w, -h), Vector2(w, h), Vector2(-w, h)])
		node.position = Vector2(s["x"], s["y"])
		node.rotation = s["rotation"]
		node.modulate = _color(s["color"])
		add_child(node)
	var data = DynamicFontData.new()
	data.font_path = "res://scene/font.ttc"
	for l in scene["labels"]:
		var font = DynamicFont.new()
		font.font_data = data
		font.size = int(l["size"])
		if l["outline"] > 0:
			font.outline_size = int(l["outline"])
			font.outline_color = _color(l["outlineColor"])
		var label = Label.new()
		label.add_font_override("font", font)
		label.add_color_override("font_color", _color(l["color"]))
		label.text = l["text"]
		label.align = Label.ALIGN_CENTER
		label.valign = Label.VALIGN_CENTER
		label.rect_position = Vector2(l["x"], l["y"])
		label.rect_size = Vector2(l["w"], l["h"])
		add_child(label)
	for i in range(3):
		var skeleton = Skeleton2D.new()
		skeleton.position = Vector2(120 + i * 150, 760)
		add_child(skeleton)
		var parent = skeleton
		for b in range(5):
			var bone = Bone2D.new()
			if b > 0:
				bone.position = Vector2(0, -36)
			bone.rest = bone.transform
			parent.add_child(bone)
			var part = Sprite.new()
			part.texture = part_texture
			bone.add_child(part)
			bones.append(bone)
			parent = bone

func _process(_delta):
	frame += 1
	var t = OS.get_ticks_msec() / 1000.0
	for i in range(bones.size()):
		bones[i].rotation = sin(t * 3.0 + i) * 0.3
	if frame >= frames_to_run:
		get_tree().quit()
