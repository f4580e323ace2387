brim_generate(test-figure
    COMMAND ${PYTHON} -B tools/models/test_figure.py ${GENERATED_ASSETS}/Models/TestFigure.glb
    INPUTS tools/models/gltf.py tools/models/test_figure.py)
