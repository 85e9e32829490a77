#pragma once

#include "frmAlta.h"

// The first-run window of a start with internet: accepting it also opens
// the taxpayer's stamping account at the PAC.
class frmAltaAteb : public frmAlta {
    Q_OBJECT
public:
    explicit frmAltaAteb(QWidget *parent = nullptr);
};
