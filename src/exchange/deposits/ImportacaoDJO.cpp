/*
 * Stores deposit files and their records in the database, lists the stored files and removes them.
 * ImportarPasta runs ImportarArquivo on each file of a folder; that method reads and checks the
 * whole file first, and only then opens a transaction, takes the lock, looks for an earlier file
 * and writes the file row followed by the records. The records carry the key of the file row,
 * which is what ExcluirArquivo later deletes them by. The virtual Layout and Aceita decide which
 * files an importer takes, and the layout 184 importer differs from the base in these two alone.
 */
#include "ImportacaoDJO.h"

#include "LeituraDJO.h"

#include "Auditoria.h"
#include "Banco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "LoteSQL.h"
#include "TravaNomeada.h"
#include "Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>

namespace {

// What NOMEARQUIVO holds.
constexpr int djo_TamanhoNome = 80;
// Rows sent to the server at a time.
constexpr int djo_LinhasPorEnvio = 5000;

// The lock of one layout and movement date.
QString djo_Trava(const QString &layout, const QDate &movimento)
{
    // For layout 191 the name has the form "KOLT_DJO_ARQUIVOS.191.yyyy-MM-dd". Import and deletion
    // must both build it here, or they would not exclude each other.
    return QStringLiteral("KOLT_DJO_ARQUIVOS.%1.%2").arg(layout, movimento.toString(Qt::ISODate));
}

// DTMOVIMENTO is written and searched as a date with time. Both sides pass through here, so the
// equality test in djo_Armazenado finds what djo_GravarArquivo wrote.
QDateTime djo_Meianoite(const QDate &data)
{
    return QDateTime(data, QTime(0, 0));
}

// The name of the file stored for that layout and movement date; empty
// when there is none.
QString djo_Armazenado(const QString &conexao, const QString &layout, const QDate &movimento)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select NOMEARQUIVO from KOLT_DJO_ARQUIVOS "
                                     "where NMFORMATO = :NMFORMATO and DTMOVIMENTO = :DTMOVIMENTO"));
    consulta.Vincular(QStringLiteral("NMFORMATO"), layout);
    consulta.Vincular(QStringLiteral("DTMOVIMENTO"), djo_Meianoite(movimento));
    consulta.Executar();
    // The caller takes an empty name as "not stored". The answer holds only while the lock of this
    // layout and date is held; without it another station could insert the file right after the
    // query.
    return consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
}

// The first of quantidade keys drawn at once from the generator.
int djo_Chaves(const QString &conexao, const char *gerador, qsizetype quantidade)
{
    TConsulta consulta(conexao);
    consulta.Preparar(TDialeto::DaConexao(consulta.Conexao())
                          .SelectSemTabela(QStringLiteral("$$gen_id(%1, %2)$$ as ID")
                                               .arg(NomeSQL(QString::fromLatin1(gerador)))
                                               .arg(quantidade)));
    // gen_id returns the generator's value after the step. With the generator at 100 and 5 keys
    // asked, it returns 105 and the first key is 105 - 5 + 1 = 101, so the caller owns 101 to 105.
    // quantidade must be at least 1, as zero would reserve nothing.
    return int(consulta.ValorUnico().toLongLong() - quantidade + 1);
}

int djo_GravarArquivo(const QString &conexao, const QString &layout, const QString &nome, const QDate &movimento,
                      const QString &texto)
{
    // The key is drawn before the insert and returned, because every record of the file has to
    // carry it.
    const int id = djo_Chaves(conexao, "KOLT_DJO_ARQUIVOS_G01", 1);
    ExecutarSQL(conexao,
                QStringLiteral("insert into KOLT_DJO_ARQUIVOS (ID, NMFORMATO, NOMEARQUIVO, DTMOVIMENTO, ARQUIVO) "
                               "values (:ID, :NMFORMATO, :NOMEARQUIVO, :DTMOVIMENTO, :ARQUIVO)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("NMFORMATO"), layout},
                 {QStringLiteral("NOMEARQUIVO"), nome},
                 {QStringLiteral("DTMOVIMENTO"), djo_Meianoite(movimento)},
                 {QStringLiteral("ARQUIVO"), texto}});
    return id;
}

// The rows of one table, keyed from its generator; the "B" rows point at
// the keys given to the "A" rows (primeiroCabecalho is the first of them).
// Returns the first key.
int djo_GravarTabela(const QString &conexao, const TLinhasDJO &tabela, int arquivo, const QDate &movimento,
                     int primeiroCabecalho)
{
    // The column list is built in the order key, header key, file key, movement date, fields,
    // leaving out those the record does not have. The rows below must be filled in the same order
    // and under the same conditions, or values would land in the wrong columns.
    const TRegistroDJO &registro = *tabela.Registro;
    QStringList colunas{QString::fromLatin1(registro.ColunaId)};
    if (registro.ColunaCabecalho)
        colunas.append(QString::fromLatin1(registro.ColunaCabecalho));
    colunas.append(QString::fromLatin1(registro.ColunaArquivo));
    if (registro.ColunaMovimento)
        colunas.append(QString::fromLatin1(registro.ColunaMovimento));
    for (const TCampoDJO &campo : registro.Campos)
        colunas.append(QString::fromLatin1(campo.Coluna));

    // One draw covers the whole table, so row i gets primeiro + i and the keys follow the order of
    // the lines in the file.
    const int primeiro = djo_Chaves(conexao, registro.Gerador, tabela.Valores.size());
    const QDateTime dataMovimento = djo_Meianoite(movimento);
    TInsercaoEmMassa insercao(conexao, QString::fromLatin1(registro.Tabela), colunas);
    for (qsizetype i = 0; i < tabela.Valores.size(); ++i) {
        QVariantList linha;
        linha.reserve(colunas.size());
        linha.append(primeiro + int(i));
        // Cabecalhos holds, for each "B" row, the index from zero of its "A" row. With the "A"
        // keys starting at 101, index 2 gives 103; this works only because the "A" keys are
        // consecutive.
        if (registro.ColunaCabecalho)
            linha.append(primeiroCabecalho + tabela.Cabecalhos.at(i));
        linha.append(arquivo);
        if (registro.ColunaMovimento)
            linha.append(dataMovimento);
        // Appending a list to a list adds its items one by one, in the order of registro.Campos,
        // so they line up with the last columns.
        linha.append(tabela.Valores.at(i));
        insercao.Adicionar(linha);
        if (insercao.Pendentes() >= djo_LinhasPorEnvio)
            insercao.Enviar();
    }
    // Sends what is left after the full batches: 12000 rows go as 5000, 5000 and, here, 2000.
    insercao.Enviar();
    return primeiro;
}

// Relies on the "A" table coming before the "B" table in the list, as djo_190 returns them,
// because the "B" rows need the first "A" key.
void djo_GravarRegistros(const QString &conexao, const QList<TLinhasDJO> &tabelas, int arquivo, const QDate &movimento)
{
    int primeiroCabecalho = 0;
    for (const TLinhasDJO &tabela : tabelas) {
        // A layout 184 file yields seven tables, and those without rows end here. This also keeps
        // djo_Chaves from being asked for zero keys.
        if (tabela.Valores.isEmpty())
            continue;
        const int primeiro = djo_GravarTabela(conexao, tabela, arquivo, movimento, primeiroCabecalho);
        // Compares addresses, not contents: the reader points each table at the same constant
        // record that RegistroDJO190A returns.
        if (tabela.Registro == &RegistroDJO190A())
            primeiroCabecalho = primeiro;
    }
}

QString djo_LerTexto(const QString &caminho)
{
    // Windows-1252 has one byte per character, so the fixed positions of the fields stay right
    // even after accented names.
    return DeWin1252(LerArquivoExterno(caminho, TImportacaoDJO::TamanhoMaximoArquivo,
                                       QStringLiteral("arquivos de depósitos judiciais")));
}

} // namespace

TImportacaoDJO::TImportacaoDJO(const QString &conexao)
    : FConexao(conexao)
{
}

QString TImportacaoDJO::Layout(const QStringList &linhas) const
{
    return LayoutDJO(linhas, false);
}

// "19010" is layout 190 followed by sub-code 10; a 190 file with another sub-code is not taken.
bool TImportacaoDJO::Aceita(const QString &layout) const
{
    return layout == QLatin1String("191") || layout == QLatin1String("192") || layout == QLatin1String("19010");
}

bool TImportacaoDJO::ImportarArquivo(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    // Tested before the file is read; a name of exactly 80 characters still passes.
    if (nome.size() > djo_TamanhoNome)
        throw EKoltErro(QStringLiteral("O nome do arquivo tem mais de %1 caracteres.").arg(djo_TamanhoNome));
    const QString texto = djo_LerTexto(caminho);
    const QStringList linhas = LinhasDJO(texto);
    const QString layout = Layout(linhas);
    // Must come before MovimentoDJO, which throws on an unknown layout: a file that belongs to
    // another importer is passed over with false, not reported as an error.
    if (!Aceita(layout))
        return false;
    const QDate movimento = MovimentoDJO(linhas, layout);
    // All parsing ends before the transaction opens, so a bad line on the last page of a file
    // costs no lock and no database work.
    const QList<TLinhasDJO> registros = LerRegistrosDJO(layout, linhas);

    TTransacao transacao(FConexao);
    // The lock comes before the search. In the reverse order two stations could both find nothing
    // and both store the file.
    TravarNome(FConexao, djo_Trava(layout, movimento));
    const QString anterior = djo_Armazenado(FConexao, layout, movimento);
    if (!anterior.isEmpty())
        throw ERecusa(TituloImportar,
                      QStringLiteral("Arquivo %1 já importado: o layout %2 de %3 já está gravado pelo arquivo %4. "
                                     "Para importar um arquivo corrigido do mesmo dia, exclua antes o arquivo "
                                     "gravado com o botão \"Excluir Arquivo\" e importe de novo.")
                          .arg(nome, layout, movimento.toString(QStringLiteral("dd.MM.yyyy")), anterior));
    const int arquivo = djo_GravarArquivo(FConexao, layout, nome, movimento, texto);
    djo_GravarRegistros(FConexao, registros, arquivo, movimento);
    transacao.Confirmar();
    return true;
}

QList<TArquivoDJO> TImportacaoDJO::ArquivosGravados() const
{
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("select ID, NOMEARQUIVO, NMFORMATO, DTMOVIMENTO from KOLT_DJO_ARQUIVOS "
                                     "order by DTMOVIMENTO desc, ID desc"));
    consulta.Executar();
    QList<TArquivoDJO> arquivos;
    while (consulta.Proximo()) {
        TArquivoDJO arquivo{consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(),
                            consulta.Valor(2).toString().trimmed(), consulta.Valor(3).toDateTime().date()};
        // The importers share one table of files, so the list is narrowed by the virtual Aceita:
        // the layout 184 importer lists its own files and the base class lists 191, 192 and 19010.
        if (Aceita(arquivo.Layout))
            arquivos.append(arquivo);
    }
    return arquivos;
}

void TImportacaoDJO::ExcluirArquivo(int id)
{
    TTransacao transacao(FConexao);
    // The row is read before the lock is taken, because the lock's name is made from its layout
    // and date. The same data names the file in the audit text, when the row is already gone.
    const TArquivoDJO arquivo = [&] {
        TConsulta consulta(FConexao);
        consulta.Preparar(QStringLiteral("select NOMEARQUIVO, NMFORMATO, DTMOVIMENTO from KOLT_DJO_ARQUIVOS "
                                         "where ID = :ID"));
        consulta.Vincular(QStringLiteral("ID"), id);
        consulta.Executar();
        if (!consulta.Proximo())
            throw ERecusa(TituloImportar, QStringLiteral("O arquivo importado não existe mais."));
        return TArquivoDJO{id, consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString().trimmed(),
                           consulta.Valor(2).toDateTime().date()};
    }();
    // The same lock as an import of that layout and date.
    TravarNome(FConexao, djo_Trava(arquivo.Layout, arquivo.Movimento));
    // Every record table is visited whatever the layout; where the file has no rows, the delete
    // removes none. The "B" rows go before the "A" rows whose keys they hold, and the file row
    // goes last.
    const QList<const TRegistroDJO *> registros{&RegistroDJO191(),  &RegistroDJO192(),  &RegistroDJO190B(),
                                                &RegistroDJO190A(), &RegistroDJO184(1), &RegistroDJO184(2),
                                                &RegistroDJO184(3), &RegistroDJO184(4), &RegistroDJO184(5),
                                                &RegistroDJO184(6), &RegistroDJO184(7)};
    for (const TRegistroDJO *registro : registros)
        ExecutarSQL(FConexao,
                    QStringLiteral("delete from %1 where %2 = :ID")
                        .arg(QString::fromLatin1(registro->Tabela), QString::fromLatin1(registro->ColunaArquivo)),
                    {{QStringLiteral("ID"), id}});
    ExecutarSQL(FConexao, QStringLiteral("delete from KOLT_DJO_ARQUIVOS where ID = :ID"), {{QStringLiteral("ID"), id}});
    AuditarNoPrograma(QStringLiteral("Excluiu o arquivo de depósitos judiciais %1 (layout %2 de %3)")
                          .arg(arquivo.Nome, arquivo.Layout, arquivo.Movimento.toString(QStringLiteral("dd.MM.yyyy"))));
    transacao.Confirmar();
}

QStringList TImportacaoDJO::ArquivosDaPasta(const QString &pasta)
{
    QStringList encontrados;
    PesquisaDir(pasta, QStringLiteral("RET"), false, encontrados);
    QStringList caminhos;
    const QDir dir(pasta);
    for (const QString &entrada : encontrados) {
        // Each entry is split at ";" into base name and extension, so "DEP01;RET" becomes
        // "DEP01.RET" within the folder.
        const QStringList partes = entrada.split(QLatin1Char(';'));
        caminhos.append(dir.filePath(partes.value(0) + QLatin1Char('.') + partes.value(1)));
    }
    // All paths share the folder, so this orders by name and makes the import order the same on
    // each run. The comparison is by character code, with capitals before small letters.
    std::sort(caminhos.begin(), caminhos.end());
    return caminhos;
}

TResultadoImportacaoDJO TImportacaoDJO::ImportarPasta(const QString &pasta, IControleProgresso *progresso)
{
    const QStringList arquivos = ArquivosDaPasta(pasta);
    TResultadoImportacaoDJO resultado;
    TExecucaoLote execucao(FConexao, progresso);
    const TResultadoLote fim = execucao.Executar(
        int(arquivos.size()), TextoProgresso, [&](int i) { return QFileInfo(arquivos[i]).fileName(); },
        [&](int i) {
            // Counted once the file's transaction is committed.
            TTransacao unidade(FConexao, TTransacao::TAninhamento::SemPontoSalvamento);
            // A file of another layout returns false without an error, so it adds nothing to the
            // count. The folder can therefore hold files of both importers.
            if (ImportarArquivo(arquivos[i]))
                unidade.AposConfirmar([&resultado] { ++resultado.Importados; });
            unidade.Confirmar();
        });
    resultado.Recusas = execucao.Recusas();
    resultado.Interrompido = fim.Interrompido;
    if (resultado.Importados > 0)
        AuditarNoPrograma(QStringLiteral("Importou %1 arquivos de depósitos judiciais").arg(resultado.Importados));
    return resultado;
}

// Zero covers a folder without files as well as one where none was stored, hence the double
// wording.
QString TImportacaoDJO::Mensagem(int importados)
{
    if (importados <= 0)
        return QStringLiteral("Arquivos não localizados ou já importados!");
    if (importados == 1)
        return QStringLiteral("1 arquivo importado com sucesso!");
    return QStringLiteral("%1 arquivos importados com sucesso!").arg(importados);
}

// Allows the second position for the layout number. A 191 file is still recognised as 191 here,
// and then turned away by Aceita.
QString TImportacaoDJO184::Layout(const QStringList &linhas) const
{
    return LayoutDJO(linhas, true);
}

bool TImportacaoDJO184::Aceita(const QString &layout) const
{
    return layout == QLatin1String("184");
}
