#pragma once

#include <QList>
#include <QString>

#include <functional>

// The start steps of the main window: the schema steps of every subsystem,
// the provisioning of the stamping providers and the start-up checks, in
// their one fixed order. A step that fails or throws only ends itself; the
// next one always runs.
namespace PasosInicio {

struct Paso {
    QString nombre;
    std::function<void()> ejecutar; // empty: the step is skipped
};

// Work of subsystems built later, run at its place in the order; an empty
// hook is skipped. They may throw: the step ends and the start goes on.
inline std::function<void()> CrearTablaMultiPac;          // the stamping providers' tables
inline std::function<void()> CrearTablasCancelacion;      // the cancellation requests' tables
inline std::function<void()> ActualizarTablasCancelacion; // their older shape, dropped for recreation
inline std::function<void()> ActualizarListaPacs;    // the providers in use, from the maker's service
inline std::function<void()> ActualizarURLPacs;      // their endpoints, right after the list
inline std::function<void()> ActualizarUsuariosPacs; // the taxpayer's accounts, when none is stored
inline std::function<void()> ValidarCatalogosCFDI40; // the 4.0 catalogs are loaded
inline std::function<void()> ValidarDenominacion;    // the legal denomination is set

// The steps in their order. pintarToolBar colours the main window's
// toolbar; without a window it is left empty and skipped.
QList<Paso> Lista(const std::function<void()> &pintarToolBar = {});

// Runs the steps one by one; what one throws is logged and goes no
// further.
void Ejecutar(const QList<Paso> &pasos);

// The signed-in user's warehouse into ModEstandar::AlmacenUsuario; a
// missing row or a NULL warehouse keeps the value it has.
void CargarAlmacenUsuario();

// Downloads the taxpayer's stamping accounts when USUARIOSPACS holds none
// for the taxpayer's RFC, or when that cannot be read.
void RevisarCuentasPac();

} // namespace PasosInicio
