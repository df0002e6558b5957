#pragma once

// The help window and the newsletter, as the session reaches them.
class HelpService {
public:
    virtual ~HelpService() = default;

    // The newsletter answer (303 with "0"): at the end of the first contact,
    // and again before the offer after a reconnect.
    virtual void loadNewsLetter() = 0;
    // Every login: whether the user asked not to see this newsletter again
    // ("LETZTE_WIKI_NEWS"). After the first login of a run the newsletter is
    // offered right away.
    virtual void loggedIn(bool firstLogin) = 0;
    // Opens the help window with the newsletter unless it is suppressed or
    // there is nothing to show.
    virtual void offerNewsLetter() = 0;
};
