# The posing stage's aids: target and body markers, the reference picture, the guide hand and the
# limb shape meshes that later catch props, and the cheer of a reached target and of a whole pose.
posedrop_library(game_posing_aids
    SOURCES target_point.cpp target_points_controller.cpp sphere_on_body.cpp reference_img.cpp
            guide_hand.cpp dynamic_mesh.cpp reach_cheer.cpp pose_cheer.cpp
    DEPS game_core engine_physics engine_render engine_ui engine_tween engine_camera engine_store
         engine_particles engine_audio game_services)
