brim_generate(ball
    COMMAND ${PYTHON} -B tools/models/ball.py ${GENERATED_ASSETS}/Models/Ball.glb
    INPUTS tools/models/gltf.py tools/models/ball.py)
