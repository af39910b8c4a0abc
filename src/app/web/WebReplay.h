// A page opened with ?replay plays no game of its own: it waits for a recording (the text of a
// --record file) and plays it back as the desktop's `--headless --replay` does, on the simulated
// clock of 1/60 s a frame, with an empty data folder of its own, so the browser's state hash can
// be held against the desktop's for the same input.
//   ironvale_replay_start(text)  -> {"ok":true} or {"error":"..."}
//   ironvale_replay_step(frames) -> the run's JSON line after up to `frames` more frames, with
//                                   "done" and, once done, "replay_matches" (the hash against
//                                   the recorded one)
#pragma once

namespace iv::app {

// Whether the page's address asks for the replay mode.
bool WebReplayWanted();

}  // namespace iv::app
