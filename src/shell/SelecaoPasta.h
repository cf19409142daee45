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
// exist, it is created (one level); when that fails the clerk is told
// "Pasta de Destino Inválida!!" and the box goes back to the tree's folder.
// With the file-name box in use, an empty name is refused with "Defina um
// nome de arquivo!!".
TConferenciaDestino ConferirDestino(QString &caixaPasta, const QString &pastaArvore, bool comArquivo,
                                    const QString &nomeArquivo);

// "&Nova Pasta": asks the name of a new folder inside pasta (again while a
// folder of that name exists) and creates it. The name is reduced to a
// plain folder name. Returns the new folder, or an empty text when the
// clerk cancels or it cannot be created.
QString CriarNovaPasta(const QString &pasta);
