#pragma once

#include "core/ui/RejillaDocumentos.h"

// The purchases' browsers: their document windows open by name, so a
// browser whose window is not registered (a subsystem not built in) keeps
// its commands off.
class RejillaCompras : public RejillaDocumentos {
    Q_OBJECT
protected:
    RejillaCompras(Definicion definicion, QString ventana, QWidget *parent = nullptr);

    // The window's single instance gets the mode and folio through its
    // Abrir; one already open only comes forward and keeps what it shows.
    void AbrirDocumento(int accion, qint32 folio) override;
    bool DocumentoDisponible() const override;

private:
    const QString m_ventana;
};
