#pragma once

#include <QString>

// The program's news after an update, the about box's texts and the user's
// window preference.
//
// "Atualizacao.ini" in the data folder keeps, per user (the section is the
// login), the last program version whose news the user has seen under the
// key "vs_" + module code.

// True when versaoAtual is newer than versaoAnterior: the first four
// dot-separated numbers are compared in order and the first position where
// they differ decides (a missing or non-numeric part counts 0).
bool VersaoAtualizada(const QString &versaoAtual, const QString &versaoAnterior);

struct TNovidadesVersao
{
    bool Atualizada = false;   // the news must be shown
    QString VersaoAnterior;    // the version the user had before
};

// Reads the user's last seen version from arquivoIni and records versaoAtual
// when it is newer (then Atualizada) or when the user has no entry yet (a
// first run shows no news). A file that cannot be written answers not
// updated.
TNovidadesVersao VerificarNovidades(const QString &arquivoIni, const QString &login, const QString &modulo,
                                    const QString &versaoAtual);

// The module's version recorded in UVE_VERSOES, as the two whole numbers
// before and after the first "."; 0 and 0 when no version is recorded.
// Throws EKoltErro when a part is not a whole number.
struct TVersaoBanco
{
    int Versao = 0;
    int SubVersao = 0;
};
TVersaoBanco LerVersaoBanco(const QString &modulo);
TVersaoBanco VersaoBancoDoTexto(const QString &texto);

// The about box's text block.
QString TextoSobre(const QString &versaoPrograma, const TVersaoBanco &banco);
// The news notice's text block.
QString TextoNovidades(const QString &versaoPrograma, const QString &versaoAnterior);

// The user's INI file: data folder + login + ".ini", the login reduced to a
// safe file name (NomeArquivoSeguro) so that the file never leaves the folder.
QString ArquivoIniUsuario();
// Section "Parametros", key "AbrirMaximizado" of the user's INI file: "1"
// opens new module windows maximised.
bool AbrirMaximizado();
void GravarAbrirMaximizado(bool maximizado);
