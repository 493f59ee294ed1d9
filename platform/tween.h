#pragma once
// The tweening package: value tweens with the standard easings, punches, sequences and
// delayed calls, identified by an object or a text so that a new request can end the old
// one, with or without completing it.
//
//   The world         Tweens::Shared(): the running engine's, advanced in its tween step
//   Value tweens      Tweens::To(getter, setter, end, duration), Tweens::To(field, end, duration)
//                     of float, glm::vec2/vec3/vec4 (colours too) and glm::quat (slerp)
//   Punch             Tweens::Punch(getter, setter, punch, duration, vibration, elasticity)
//   Delayed calls     Tweens::DelayedCall(delay, call), on unscaled time
//   Sequences         Tweens::NewSequence(), then Append / Join / Insert / callbacks
//   Settings          Tween::SetEase / SetId / SetTarget / SetDelay / SetLoops / SetTimeMode /
//                     SetRelative / OnComplete
//   By identifier     Tweens::Kill(id, complete), Complete(id), IsTweening(id), KillAll()
//   Easing            Ease, Evaluate(ease, t)
//
// A binding to an engine property is one line: a getter, a setter and the object as target,
//   tweens.To<float>([g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, 1.0f, 0.2f)
//       .SetTarget(tween::TweenTarget(*g));
// A target of its own identity reached through a weak handle, `TweenTarget(identity, ref)`, is
// checked as cheaply; a check callback (`TweenTarget(identity, alive)`) costs a call a frame.
// Getters and setters are kept as they are passed, with the tweens of the same kinds, which
// are called without an indirection; callables in a function wrapper and callbacks capturing
// up to 48 bytes, target checks up to 32 and text ids of up to 32 characters are kept inline
// too: a start allocates nothing once the world has held as many tweens.
#include "platform/tween/Ease.h"
#include "platform/tween/PunchCurve.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"
#include "platform/tween/TweenTarget.h"
#include "platform/tween/Tweens.h"
