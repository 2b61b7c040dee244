#pragma once

#include "tables/dataset.h"

namespace quorimet {

// A record being edited or inserted that is cancelled when the scope is left
// before post() succeeded, so that a refused value or post leaves nothing
// half-written. A cancel that fails in turn is passed over: the failure that
// left the scope is the one that goes on.
class RecordEdit
{
public:
    explicit RecordEdit(Dataset &dataset) : m_dataset(dataset) {}
    ~RecordEdit()
    {
        if (m_posted)
            return;
        try {
            m_dataset.cancel();
        } catch (...) {
        }
    }
    RecordEdit(const RecordEdit &) = delete;
    RecordEdit &operator=(const RecordEdit &) = delete;

    // Posts the record; once posted it is left as the post left it.
    void post()
    {
        m_dataset.post();
        m_posted = true;
    }

private:
    Dataset &m_dataset;
    bool m_posted = false;
};

} // namespace quorimet
