/*
 * Connects the members by pointers to one another, so the context is usable only while this whole
 * object lives.
 */
#include "support/kit/FeatureWorld.h"

namespace kit {

FeatureWorld::FeatureWorld(testsupport::HeadlessWorld::Root root) : world(1000, root, true) {
  world.services().proxy.audioPI = true;
  app.services = &world.services();
  app.persistenceMaster = &store;
  app.setSkinEngine(&skin);
  mainModule.skin = &skin;
  app.setMain(&mainModule);
  app.setOrganizer(&organizer);
}

}  // namespace kit
