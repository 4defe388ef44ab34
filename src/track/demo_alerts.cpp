// The demo track's two tutorial volumes: one at a long bend (drifting), one on a straight
// (NOS). They hang under "Demo Tutorial", tagged "Demo", where the tutorial's own component goes.
#include "platform/game_object.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "track/race_track.h"
#include "track/track_objects.h"

namespace track {

void TrackObjects::demoAlerts(RaceTrack& t) {
    const TrackData& d = t.data();
    if (d.driftAlertAt <= 0.0f && d.nosAlertAt <= 0.0f) return;
    auto& tutorial = childNamed(t.scene(), t.transform(), "Demo Tutorial");
    tutorial.transform().setLocalPosition(platform::Vec3(0));
    tutorial.setTag("Demo");
    auto alert = [&](const char* name, float at) {
        if (at <= 0.0f) return;
        const LineSample& s = t.line().at(at);
        auto& go = childNamed(t.scene(), tutorial.transform(), name);
        go.transform().setLocalPosition(s.position + s.up * 0.5f);
        go.transform().setLocalRotation(facing(s.forward));
        auto box = std::make_unique<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = platform::Vec3(2.0f * wallOffset(d, s) + 2.0f, 6.0f, 2.0f);
        box->center = platform::Vec3(0, 2.5f, 0);
        go.attach(std::move(box));
    };
    alert("Drift Alert", d.driftAlertAt);
    alert("Nos Alert", d.nosAlertAt);
}

}  // namespace track
