#pragma once

#include <QChar>
#include <QString>

// The rules of the folder picker (TfrmSelecaoPasta), apart from its
// window. Folders are written with "/" and always end with one "/".

// The folder with one "/" at its end: a missing one is added, a doubled
// one reduced.
QString PastaComSeparador(const QString &pasta);

// A character a file name may hold: not one of \ / : * ? " < > |.
bool CaractereValidoNomeArquivo(QChar caractere);

enum class TConferenciaDestino { Confirmado, PastaInvalida, SemNomeArquivo };

// Checks the choice of a confirmed picker. The folder box gets its "/";
// when it names another folder than the tree's and that folder does not
// exist, it is created (one level); when that fails the box goes back to
// the tree's folder (PastaInvalida: the window says "Pasta de Destino
// Inválida!!"). With the file-name box in use, an empty name is refused
// (SemNomeArquivo: "Defina um nome de arquivo!!").
TConferenciaDestino ConferirDestino(QString &caixaPasta, const QString &pastaArvore, bool comArquivo,
                                    const QString &nomeArquivo);

enum class TNovaPasta { Criada, SemNome, JaExiste, Invalida };

// "&Nova Pasta": creates the folder the clerk named inside pasta, the name
// reduced to a plain folder name, and gives it in nova. SemNome for a name
// that is no folder's, JaExiste when a folder of that name exists (the
// window asks again), Invalida when it cannot be created.
TNovaPasta CriarNovaPasta(const QString &pasta, const QString &nomeDigitado, QString &nova);
