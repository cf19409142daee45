/*
 * Lists the descriptive tables, opens the entries of one of them in a dataset and saves an edited
 * entry together with its value. The constructor describes the dataset's fields and AbrirEntradas
 * later gives it a statement and rows. FCompetencia is shared by the listing and by Salvar, so a
 * saved value is the one the list shows. Salvar writes through statements of its own and does not
 * touch FEntradas, so the entries have to be opened again to show the change.
 */
#include "TabelasDescritivas.h"

#include "AtualizacaoBanco.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"

#include <QRegularExpression>

namespace {

const QString tabdesc_TituloSalvar = QStringLiteral("Salvar Tabela");

// %1 takes the optional filter condition. The competence is tested in the join and not in the
// where clause: there it would drop the entries that have no value row, which now come with a null
// VALOR.
const QString tabdesc_SQLEntradas = QStringLiteral(
    "select TD.CHAVE, TD.DESCRICAO, TD.ATIVA, TDV.VALOR from UVE_TABELAS_DESCRITIVAS TD "
    "left join UVE_TABELAS_DESCRITIVAS_VLR TDV on TDV.ID = TD.ID and TDV.CHAVE = TD.CHAVE and TDV.COMPETENCIA = :COMPETENCIA "
    "where TD.ID = :ID%1 order by TD.CHAVE");

// Runs a select count(*) and returns the count; Salvar uses it to learn whether a row exists.
int tabdesc_Linhas(const QString &sql, const TValoresSQL &valores)
{
    return ValorUnicoSQL(AliasPadrao, sql, valores).toInt();
}

} // namespace

TTabelasDescritivas::TTabelasDescritivas(const QString &modulo)
    : FModulo(modulo), FCompetencia(QStringLiteral("")), FEntradas(QStringLiteral("qryTabelas"))
{
    FEntradas.DefinirConexao(AliasPadrao);
    FEntradas.AdicionarCampo(NovoCampo(QStringLiteral("CHAVE"), QMetaType::QString, QStringLiteral("Chave")));
    FEntradas.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição")));
    TCampo ativa = NovoCampo(QStringLiteral("ATIVA"), QMetaType::QString, QStringLiteral("Ativa"));
    ativa.TextoExibicao = [](const QVariant &valor) {
        return valor.toString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    FEntradas.AdicionarCampo(ativa);
    TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    FEntradas.AdicionarCampo(valor);
    // CHAVE alone identifies a row here because the dataset holds the entries of a single table at
    // a time; in the database the key goes together with ID.
    FEntradas.DefinirCamposChave(QStringLiteral("CHAVE"));
}

// The subversion counts only within version 9: 9.86 is refused, while 9.87 and 10.0 pass.
void TTabelasDescritivas::ExigirVersao()
{
    const int versao = VersaoBanco(QStringLiteral("UVEZ"), 0);
    const int subVersao = SubVersaoBanco(QStringLiteral("UVEZ"), 0);
    if (versao < 9 || (versao == 9 && subVersao < 87))
        throw ERecusa(QStringLiteral("Tabelas Descritivas"), QStringLiteral("Esta versao requer o UVE na versao 9.87 ou superior"));
}

// The expression is static, so it is built once and reused by later calls. A key such as "A-1" or
// one of nine characters does not match.
bool TTabelasDescritivas::ChaveValida(const QString &chave)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    return forma.match(chave).hasMatch();
}

// Reads the rows registered under UVEZ and under FModulo. POSSUI_VALOR is trimmed before the
// comparison, so a padded "S" still counts as yes.
QList<TTabelaDescritiva> TTabelasDescritivas::Catalogo() const
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID, DESCRICAO, POSSUI_VALOR from UVE_CADASTRO_TABELAS "
                                     "where MODULO in ('UVEZ', :MODULO) order by DESCRICAO"));
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    consulta.Executar();
    QList<TTabelaDescritiva> tabelas;
    while (consulta.Proximo())
        tabelas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(),
                        consulta.Valor(2).toString().trimmed() == QLatin1String("S")});
    return tabelas;
}

// Closes the dataset, sets the parameters and builds the statement anew, so nothing of an earlier
// filter stays. The filter is SQL text over the aliases TD and TDV. Its parentheses keep an "or"
// inside it from widening the list: without them "TD.ID = :ID and A or B" would bring entries of
// other tables.
void TTabelasDescritivas::AbrirEntradas(int tabela, const QString &filtro)
{
    FEntradas.Fechar();
    FEntradas.DefinirParametro(QStringLiteral("ID"), tabela);
    FEntradas.DefinirParametro(QStringLiteral("COMPETENCIA"), FCompetencia);
    FEntradas.DefinirSQL(tabdesc_SQLEntradas.arg(filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + filtro + u')'));
    if (filtro.trimmed().isEmpty()) {
        FEntradas.Abrir();
        return;
    }
    try {
        FEntradas.Abrir();
    } catch (const EBancoDados &) {
        // The unfiltered list is opened before the refusal is raised, so the caller that catches
        // ERecusa has an open dataset. Should this second opening fail, its own error goes out in
        // place of the refusal.
        FEntradas.DefinirSQL(tabdesc_SQLEntradas.arg(QString()));
        FEntradas.Abrir();
        throw ERecusa(QStringLiteral("Filtrar"), QStringLiteral("Construção de filtro inválida."));
    }
}

// Checks the typed data first, then writes the entry, its value row and the audit line between the
// opening of the transaction and Confirmar. A refusal or database error on the way leaves before
// Confirmar is reached.
void TTabelasDescritivas::Salvar(int tabela, const TEntradaDescritiva &entrada, const QString &chaveAnterior)
{
    const QString chave = entrada.Chave.trimmed();
    QStringList faltas;
    if (chave.isEmpty())
        faltas << QStringLiteral("Chave não informada!");
    if (entrada.Descricao.trimmed().isEmpty())
        faltas << QStringLiteral("Descrição não informada!");
    if (!faltas.isEmpty())
        throw ERecusa(tabdesc_TituloSalvar, faltas.join(QLatin1Char('\n')));
    if (!ChaveValida(chave))
        throw ERecusa(tabdesc_TituloSalvar, QStringLiteral("A chave deve ter de 1 a 8 letras ou algarismos."));

    // An empty previous key is the sole sign of a new entry, so an edit must pass the key the
    // entry was read with.
    const bool nova = chaveAnterior.isEmpty();
    const TValoresSQL chaveNova{{QStringLiteral("ID"), tabela}, {QStringLiteral("CHAVE"), chave}};
    TTransacao transacao(AliasPadrao);
    // The search for a duplicate is skipped when an edit keeps its key, since it would find the
    // very entry being saved.
    if ((nova || chave != chaveAnterior)
        && tabdesc_Linhas(QStringLiteral("select count(*) from UVE_TABELAS_DESCRITIVAS where ID = :ID and CHAVE = :CHAVE"),
                          chaveNova) > 0)
        throw ERecusa(tabdesc_TituloSalvar, QStringLiteral("Chave informada já existe!"));

    const QString ativa = entrada.Ativa ? QStringLiteral("S") : QStringLiteral("N");
    if (nova) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) values (:ID, :CHAVE, :DESCRICAO, :ATIVA)"),
                    {{QStringLiteral("ID"), tabela}, {QStringLiteral("CHAVE"), chave},
                     {QStringLiteral("DESCRICAO"), entrada.Descricao}, {QStringLiteral("ATIVA"), ativa}});
    } else {
        // The key is both changed and searched for, so the old one needs a parameter of its own,
        // CHAVE_ANTERIOR.
        TConsulta grava(AliasPadrao);
        grava.Preparar(QStringLiteral("update UVE_TABELAS_DESCRITIVAS set CHAVE = :CHAVE, DESCRICAO = :DESCRICAO, ATIVA = :ATIVA "
                                      "where ID = :ID and CHAVE = :CHAVE_ANTERIOR"));
        grava.Vincular(QStringLiteral("CHAVE"), chave);
        grava.Vincular(QStringLiteral("DESCRICAO"), entrada.Descricao);
        grava.Vincular(QStringLiteral("ATIVA"), ativa);
        grava.Vincular(QStringLiteral("ID"), tabela);
        grava.Vincular(QStringLiteral("CHAVE_ANTERIOR"), chaveAnterior);
        grava.ExecutarUmaLinha();
    }

    // The value row follows a renamed key.
    const TValoresSQL competencia{{QStringLiteral("COMPETENCIA"), FCompetencia}, {QStringLiteral("ID"), tabela}};
    // Stays empty for a new entry, for an unchanged key and when the old key had no value row in
    // this competence.
    std::optional<double> valorMovido;
    if (!nova && chave != chaveAnterior) {
        const QVariant antigo = ValorUnicoSQL(
            AliasPadrao,
            QStringLiteral("select VALOR from UVE_TABELAS_DESCRITIVAS_VLR where COMPETENCIA = :COMPETENCIA and ID = :ID and CHAVE = :CHAVE"),
            competencia + TValoresSQL{{QStringLiteral("CHAVE"), chaveAnterior}});
        // The count, not the value read above, decides whether there was a row to move.
        const int apagadas = tabdesc_Linhas(
            QStringLiteral("select count(*) from UVE_TABELAS_DESCRITIVAS_VLR where COMPETENCIA = :COMPETENCIA and ID = :ID and CHAVE = :CHAVE"),
            competencia + TValoresSQL{{QStringLiteral("CHAVE"), chaveAnterior}});
        // The move is a delete here followed by the common write below, which is why the value is
        // read before its row goes.
        if (apagadas > 0) {
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS_VLR where COMPETENCIA = :COMPETENCIA and ID = :ID and CHAVE = :CHAVE"),
                        competencia + TValoresSQL{{QStringLiteral("CHAVE"), chaveAnterior}});
            valorMovido = NumeroOuZero(antigo);
        }
    }
    // A typed value wins over the moved one. Renaming A1 to B1 with 12.50 stored and no typed
    // value deletes the row of A1 and writes 12.50 under B1. With neither value the value table is
    // not written, so leaving Valor empty does not erase a stored amount.
    const std::optional<double> valor = entrada.Valor ? entrada.Valor : valorMovido;
    if (valor) {
        const TValoresSQL linha = competencia + TValoresSQL{{QStringLiteral("CHAVE"), chave}, {QStringLiteral("VALOR"), *valor}};
        // The row may already be there, as when a value is changed without renaming the key; the
        // count chooses between update and insert, and both take the same four parameters.
        const bool existe = tabdesc_Linhas(QStringLiteral("select count(*) from UVE_TABELAS_DESCRITIVAS_VLR "
                                                          "where COMPETENCIA = :COMPETENCIA and ID = :ID and CHAVE = :CHAVE"),
                                           competencia + TValoresSQL{{QStringLiteral("CHAVE"), chave}}) > 0;
        ExecutarSQL(AliasPadrao,
                    existe ? QStringLiteral("update UVE_TABELAS_DESCRITIVAS_VLR set VALOR = :VALOR "
                                            "where COMPETENCIA = :COMPETENCIA and ID = :ID and CHAVE = :CHAVE")
                           : QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS_VLR (COMPETENCIA, ID, CHAVE, VALOR) "
                                            "values (:COMPETENCIA, :ID, :CHAVE, :VALOR)"),
                    linha);
    }
    // Recorded before Confirmar, so an error raised by the audit also keeps the save from being
    // confirmed. For table 7 and key A1 the text ends in "7/A1".
    AuditarAcessoNoPrograma(QStringLiteral("UVE_GERI_TABELA"),
                            (nova ? QStringLiteral("Inseriu Registro Tabela Descritiva ->")
                                  : QStringLiteral("Alterou Registro Tabela Descritiva ->"))
                                + QStringLiteral("%1/%2").arg(tabela).arg(chave));
    transacao.Confirmar();
}
