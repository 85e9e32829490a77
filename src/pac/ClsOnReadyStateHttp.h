#pragma once

#include "FrmTimbrarStatus.h"

#include <QPointer>
#include <QString>

// Drives the wait window of one web request: shown topmost and centred
// while the value is 1, unloaded when it drops to 0. When the window is
// unloaded by anyone else the object lets go of it, and later calls do
// nothing.
class ClsOnReadyStateHttp {
public:
    ClsOnReadyStateHttp();
    ~ClsOnReadyStateHttp();
    ClsOnReadyStateHttp(const ClsOnReadyStateHttp &) = delete;
    ClsOnReadyStateHttp &operator=(const ClsOnReadyStateHttp &) = delete;

    void Init(FrmTimbrarStatus *form);
    int Value() const { return m_valor; }
    void setValue(int valor);
    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void Terminar();

    FrmTimbrarStatus *Formulario() const { return m_FrmTimbrarStatus; }

private:
    void Pintar();

    QPointer<FrmTimbrarStatus> m_FrmTimbrarStatus;
    QString m_caption;
    int m_valor = 0;
};
