# Settings of the build: everything the program must not carry as a literal in
# its sources. Development builds point at the local stand-in service.

set(TARNIX_DEPS_DIR "${PROJECT_SOURCE_DIR}/.deps" CACHE PATH "Folder that scripts/setup fills (npm assets, dev keys)")

set(TARNIX_CONFIG_HOST "127.0.0.1:18443" CACHE STRING "Configuration host (host[:port]) of the start-up chain, reached over https")
set(TARNIX_ARCHIVE_PASSWORD "#qel4" CACHE STRING "Password of the configuration archive")
set(TARNIX_CONFIG_API_KEY "kwelst" CACHE STRING "Key sent to the second configuration address")
set(TARNIX_AFFILIATE_SIGNUP_URL "http://127.0.0.1:18080/sign-up/" CACHE STRING "Affiliate sign-up page address")
set(TARNIX_BUILD_NUMBER 15 CACHE STRING "Build number compared with the service's version")
set(TARNIX_VERSION_NAME "1.5" CACHE STRING "Version shown to the user")

# The installer signing key: development builds take the public half of the key
# pair that scripts/setup generated for the stand-in service.
set(_dev_pub "${TARNIX_DEPS_DIR}/keys/installer.pub")
set(_default_pub "")
if(EXISTS ${_dev_pub})
  file(READ ${_dev_pub} _default_pub)
  string(STRIP "${_default_pub}" _default_pub)
endif()
set(TARNIX_INSTALLER_PUBLIC_KEY "${_default_pub}" CACHE STRING "Ed25519 public key (hex) that update installers must be signed with")
if(TARNIX_INSTALLER_PUBLIC_KEY STREQUAL "" AND EXISTS ${_dev_pub})
  set(TARNIX_INSTALLER_PUBLIC_KEY "${_default_pub}" CACHE STRING "" FORCE)
endif()
