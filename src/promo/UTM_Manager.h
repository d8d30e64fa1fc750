#pragma once
// The promotion panel: a tile for each of the maker's twelve other games, share,
// rate, "more games" and a dropdown saying which of the twelve this build is. On
// Android a promotion link carries this game's name so the store visit knows its
// source, and each press is reported; on iOS the link opens as configured and
// nothing is reported.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Dropdown.h"
#include "promo/UTM_Data.h"

namespace game {

class UTM_Manager : public engine::Component {
 public:
  std::string subject;       // set on the first frame
  std::string shareMessage;  // set on the first frame
  std::shared_ptr<UTM_Data> container;                    // set in the scene
  std::vector<engine::Handle<engine::GameObject>> allUTM;  // the promotion entries, hidden together
  engine::Handle<engine::Dropdown> dropdown;              // may be absent

  void awake() override;
  void start() override;

  void Share();
  void RateUs();
  void More();
  // penalName: the name of the panel that holds the pressed button.
  void Alder(const std::string& penalName);
  void Basalt(const std::string& penalName);
  void Dahlia(const std::string& penalName);
  void Ember(const std::string& penalName);
  void Fennel(const std::string& penalName);
  void Garnet(const std::string& penalName);
  void Cobalt(const std::string& penalName);
  void Heron(const std::string& penalName);
  void Indigo(const std::string& penalName);
  void Juniper(const std::string& penalName);
  void Kelp(const std::string& penalName);
  void Lichen(const std::string& penalName);
  void DropdownValueChanged(engine::Dropdown& change);

  // The twelve promotion operations in CurrentGame order, for binding buttons by index.
  void promote(UTM_Data::CurrentGame game, const std::string& penalName);

 private:
  UTM_Data& data() const;
  void hideEntries();
};

}  // namespace game
