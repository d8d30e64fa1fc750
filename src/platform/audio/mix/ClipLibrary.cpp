/*
 * Makes built-in clips on demand and hands out pointers to them, with one slot per recipe in two
 * parallel vectors. A slot is filled on the calling thread or from a future started by
 * findWithoutWaiting(), and madeNow() is where both ways meet. mutex_ guards both vectors.
 */
#include "platform/audio/mix/ClipLibrary.h"

#include <chrono>

namespace engine::audio {

ClipLibrary::ClipLibrary() : clips_(builtInClipRecipes().size()), making_(builtInClipRecipes().size()) {}

const ClipRecipe* ClipLibrary::slotRecipe(std::string_view name, std::size_t& slot) const {
  const ClipRecipe* recipe = findClipRecipe(name);
  // The slot is the recipe's index in the built-in table, so findClipRecipe() must point into that
  // same table.
  if (recipe != nullptr) slot = static_cast<std::size_t>(recipe - builtInClipRecipes().data());
  return recipe;
}

const AudioClip* ClipLibrary::madeNow(std::size_t slot) const {
  // get() waits for a thread still at work and leaves the future invalid, so a result is collected
  // once and a forgotten clip can be made anew.
  if (making_[slot].valid()) clips_[slot] = making_[slot].get();
  if (!clips_[slot]) clips_[slot] = std::make_unique<const AudioClip>(synthesiseClip(builtInClipRecipes()[slot]));
  return clips_[slot].get();
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
  std::size_t slot = 0;
  if (slotRecipe(name, slot) == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  return madeNow(slot);
}

const AudioClip* ClipLibrary::findWithoutWaiting(std::string_view name) const {
  std::size_t slot = 0;
  const ClipRecipe* recipe = slotRecipe(name, slot);
  if (recipe == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  if (clips_[slot] || recipe->seconds <= kKeptSeconds) return madeNow(slot);
  if (!making_[slot].valid()) {
    // The thread touches only the recipe, not the slots, so it needs no lock.
    making_[slot] = std::async(std::launch::async, [recipe] { return std::make_unique<const AudioClip>(synthesiseClip(*recipe)); });
    return nullptr;
  }
  // A zero wait only asks whether the thread is done.
  if (making_[slot].wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  return madeNow(slot);
}

void ClipLibrary::synthesiseAll() const {
  for (const ClipRecipe& recipe : builtInClipRecipes()) find(recipe.name);
}

void ClipLibrary::forgetUnplayed(const std::function<bool(const AudioClip&)>& playing) const {
  // The lock is held while the callback runs, so the callback must not call back into this
  // library.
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
