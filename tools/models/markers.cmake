brim_generate(markers
    COMMAND ${PYTHON} -B tools/models/markers.py ${GENERATED_ASSETS}/Models/Markers.glb
    INPUTS tools/models/gltf.py tools/models/markers.py)
