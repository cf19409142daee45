#pragma once

#include "ExecucaoLote.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class IControleProgresso;

// A file stored by an import.
struct TArquivoDJO
{
    int Id = 0;
    QString Nome;
    QString Layout;
    QDate Movimento;
};

// How a folder's import ended.
struct TResultadoImportacaoDJO
{
    int Importados = 0;              // files stored
    QList<TRecusaLote> Recusas;      // files that failed, with the reason
    bool Interrompido = false;
};

// The import of the bank's judicial-deposit files of layouts 191
// (deposits), 192 (redemptions) and 190 with sub-code 10 (daily balances of
// each process) into their own tables. Nothing here touches debts,
// executions or the deposits of execution processes.
//
// Each file is stored once per layout and movement date: the file row
// (KOLT_DJO_ARQUIVOS, its base name and its whole text) and its records,
// in one unit of work. The check for a file already stored and the file
// row's insert run under a lock by layout and movement date, held to the
// end of the file's unit, so two stations importing the same file store it
// once.
class TImportacaoDJO
{
public:
    static inline const QString TituloImportar = QStringLiteral("Importar Arquivos");
    static inline const QString TextoProgresso = QStringLiteral("Processando arquivos");

    // The largest file read (LerArquivoExterno).
    static constexpr qint64 TamanhoMaximoArquivo = qint64(64) * 1024 * 1024;

    explicit TImportacaoDJO(const QString &conexao);
    virtual ~TImportacaoDJO() = default;

    // Imports one file in a unit of its own (nested in the caller's, when
    // one is open). True when it was stored; false when its layout is not
    // one of this importer's. A file that is not a plain file or is above
    // the limit, that is not whole (LerRegistrosDJO), a name longer than 80
    // characters, a bad date, number or amount, or a file of a layout and
    // movement date already stored ("já importado", naming the stored file)
    // throw one of the program's errors, and nothing of the file stays.
    bool ImportarArquivo(const QString &caminho);

    // The files of this importer's layouts that are stored, newest
    // movement first.
    QList<TArquivoDJO> ArquivosGravados() const;
    // Removes a stored file with every record it brought, in one unit of
    // work, so that a corrected file of the same layout and movement date
    // can be imported in its place; audited.
    void ExcluirArquivo(int id);

    // The files of the folder (not of its subfolders) with the extension
    // "RET" in any case, by name.
    static QStringList ArquivosDaPasta(const QString &pasta);

    // Imports the folder's files one by one, each committed in its own
    // transaction (the caller holds none); a file that fails is undone
    // alone and listed with its reason. When files were stored, audits
    // "Importou N arquivos de depósitos judiciais".
    TResultadoImportacaoDJO ImportarPasta(const QString &pasta, IControleProgresso *progresso);

    // The closing message of a run that stored that many files.
    static QString Mensagem(int importados);

protected:
    // The layout of the file, as this importer identifies it.
    virtual QString Layout(const QStringList &linhas) const;
    // Whether this importer stores files of that layout.
    virtual bool Aceita(const QString &layout) const;

    const QString &Conexao() const { return FConexao; }

private:
    QString FConexao;
};

// The import of layout 184 (the report of the deposits made by the
// executed party: balances, applications, redemptions, transfers,
// cancellations, blockings and unblockings), one table per record type. A
// file of another layout is identified and not stored.
class TImportacaoDJO184 : public TImportacaoDJO
{
public:
    using TImportacaoDJO::TImportacaoDJO;

protected:
    QString Layout(const QStringList &linhas) const override;
    bool Aceita(const QString &layout) const override;
};
