#include "platform/audio/mix/ClipLibrary.h"

namespace engine::audio {

ClipLibrary::ClipLibrary() : clips_(builtInClipRecipes().size()) {}

const AudioClip* ClipLibrary::find(std::string_view name) const {
  const ClipRecipe* recipe = findClipRecipe(name);
  if (recipe == nullptr) return nullptr;
  const auto slot = static_cast<std::size_t>(recipe - builtInClipRecipes().data());
  std::lock_guard lock(mutex_);
  if (!clips_[slot]) clips_[slot] = std::make_unique<const AudioClip>(synthesiseClip(*recipe));
  return clips_[slot].get();
}

void ClipLibrary::synthesiseAll() const {
  for (const ClipRecipe& recipe : builtInClipRecipes()) find(recipe.name);
}

void ClipLibrary::forgetUnplayed(const std::function<bool(const AudioClip&)>& playing) const {
  std::lock_guard lock(mutex_);
  const auto recipes = builtInClipRecipes();
  for (std::size_t slot = 0; slot < clips_.size(); ++slot)
    if (clips_[slot] && recipes[slot].seconds > kKeptSeconds && !playing(*clips_[slot])) clips_[slot].reset();
}

std::size_t ClipLibrary::bytes() const {
  std::lock_guard lock(mutex_);
  std::size_t total = 0;
  for (const auto& clip : clips_) total += clip ? clip->bytes() : 0;
  return total;
}

const ClipLibrary& ClipLibrary::shared() {
  static const ClipLibrary* const library = new ClipLibrary();
  return *library;
}

}  // namespace engine::audio
