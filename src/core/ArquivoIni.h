#pragma once

#include <QString>
#include <QStringList>

// An INI file as the suite keeps them: Windows-1252 text on disk, sections
// "[Name]" and "key=value" lines; section and key names are compared
// without regard to case, and entries keep their file order. Lines that are
// neither (comments, blank lines) are kept as they stand when the file is
// written back.
class TArquivoIni
{
public:
    // Reads the file when it exists; a missing file is an empty one.
    explicit TArquivoIni(const QString &arquivo);

    // The key's text, or padrao when the section or key is missing.
    QString Ler(const QString &secao, const QString &chave, const QString &padrao) const;
    // Whether the key says yes ("S", "Sim", "1" or "True", case and blanks
    // ignored); a missing key says no.
    bool LerLigado(const QString &secao, const QString &chave) const;
    // The keys of a section in file order (empty when it is missing).
    QStringList Chaves(const QString &secao) const;
    bool ExisteSecao(const QString &secao) const;
    // The sections in file order.
    QStringList Secoes() const;

    // Changes in memory; Salvar writes the file. Gravar throws EKoltErro for
    // what would not read back: an empty key, one holding "=" or starting
    // with "[" or ";", a section holding "]", a line break in any of the three.
    void Gravar(const QString &secao, const QString &chave, const QString &valor);
    void Apagar(const QString &secao, const QString &chave);
    // The section with its header and every line up to the next section.
    void ApagarSecao(const QString &secao);
    // Throws EKoltErro when the file cannot be written.
    void Salvar() const;

private:
    // Index of the header line of the section's first occurrence, or -1.
    qsizetype LinhaDaSecao(const QString &secao) const;
    // Index of the line after the section that starts at linhaSecao.
    qsizetype FimDaSecao(qsizetype linhaSecao) const;

    QString FArquivo;
    QList<QString> FLinhas;   // the file's lines, decoded
};

// One-call accessors: each opens the file, does one thing and closes it.
QString LerIni(const QString &ANomeArquivo, const QString &ASecao, const QString &AChave,
               const QString &APadrao);
void GravarIni(const QString &ANomeArquivo, const QString &ASecao, const QString &AChave,
               const QString &AValor);
void ApagarChave(const QString &ANomeArquivo, const QString &ASecao, const QString &AChave);
