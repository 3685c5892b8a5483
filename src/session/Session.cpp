#include "session/Session.h"

namespace servo::session {

Session::Session(link::HidEnumerator& hid, Platform& platform, Timer& tmr1, Timer& tmr2, const Views& views,
                 files::Disk& disk)
    : xs1_(platform), watcher_(hid), transport_(link_, platform),
      adapter_(link_, transport_, watcher_, views.log, views.adapter, views.identity, platform, tmr1),
      poll_(link_, transport_, views.log, views.identity, views.parameters, views.commandBar, platform, tmr1,
            tmr2),
      commands_({link_, paramBlock_, transport_, adapter_, poll_, views.log, views.identity, views.parameters,
                 views.commandBar, views.powerDialog, platform, tmr1, tmr2, xs1_}),
      files_(link_, paramBlock_, adapter_, views.log, views.parameters, platform, disk),
      update_(link_, transport_, adapter_, views.log, xs1_, platform, tmr1,
              [this] { commands_.imgReadClick(); }) {
    watcher_.SetListener(&adapter_);
}

} // namespace servo::session
