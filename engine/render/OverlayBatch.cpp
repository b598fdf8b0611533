/*
 * Appends overlay triangles to one vertex array and cuts it into commands, one for each run of the
 * same texture. Begin has to come before the vertices are inserted, because a new command takes
 * the current array size as its start.
 */
#include "engine/render/OverlayBatch.h"

namespace engine {

void OverlayBatch::Begin(const std::shared_ptr<Texture>& texture, size_t vertices) {
    // Only the last command can grow: textures A, B, A make three commands, since merging the two
    // A runs would change what covers what.
    if (commands_.empty() || commands_.back().texture != texture) {
        commands_.push_back({texture, vertices_.size(), 0});
    }
    commands_.back().vertexCount += vertices;
}

void OverlayBatch::AddTriangle(const std::shared_ptr<Texture>& texture, const OverlayVertex& a, const OverlayVertex& b,
                               const OverlayVertex& c) {
    Begin(texture, 3);
    vertices_.insert(vertices_.end(), {a, b, c});
}

void OverlayBatch::AddQuad(const std::shared_ptr<Texture>& texture, const OverlayVertex (&q)[4]) {
    Begin(texture, 6);
    vertices_.insert(vertices_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void OverlayBatch::Clear() {
    vertices_.clear();
    commands_.clear();
}

}  // namespace engine
