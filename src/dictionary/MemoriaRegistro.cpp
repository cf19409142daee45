/*
 * Reads the change memory of one record and turns its stored values into readable text. Carregar
 * finds the table's name in the dictionary, loads the record as it stands, then walks the history
 * and passes the old and the new value of each row through Renderizar. Renderizar chooses by the
 * field's TIPO_DADO between the raw text, a lookup in a descriptive or external table, a formula
 * and a stored SQL statement. It relies on FTabelaDic and FRegistro, which Carregar fills, so
 * Carregar has to come first. A value that cannot be rendered falls back to the stored text or to
 * the caller's default.
 */
#include "MemoriaRegistro.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "MathParser.h"

#include <QRegularExpression>

#include <functional>

namespace {

const QString mreg_SQLTabelaDicionario =
    QStringLiteral("SELECT DISTINCT TABELA FROM UVE_DICIONARIO_DADOS WHERE UPPER(TABELA) = :TABELA");

// The history, newest first and then by field; the user's name and the
// field's description come along. %1 adds the action where the table has it.
const QString mreg_SQLHistorico = QStringLiteral(
    "Select A.Campo, A.Data, A.Usuario, A.Conteudo_Modificado, A.Valor_Atual, B.Descricao_Campo, U.Nome%1 "
    "From %2 A "
    "left join UVE_Dicionario_Dados B on (Upper(B.Tabela) = :TABDIC and A.Campo = B.Nome_Campo) "
    "left join UVE_Usuarios U on (U.Codigo_Usuario = A.Usuario) "
    "Where (A.Campo_Chave = :refer) "
    "order by A.Data desc, A.Campo");

// Both this query and the one by competence select every column, because mreg_LerCampo reads
// either answer by the same column names.
const QString mreg_SQLCampoDicionario =
    QStringLiteral("Select * From UVE_Dicionario_Dados Where Tabela = :XTABELA and Nome_Campo = :XCAMPO");
const QString mreg_SQLCampoMeses = QStringLiteral(
    "Select * From UVE_Dicionario_Meses Where Competencia = :XCompetencia and Tabela = :XTABELA and "
    "Nome_Campo = :XCAMPO");
const QString mreg_SQLDescritiva =
    QStringLiteral("Select A.Descricao From UVE_Tabelas_Descritivas A Where ( A.Id = :XID ) and ( A.Chave = :XCHAVE )");

// A dictionary row as the rendering needs it.
struct TCampoRenderizado
{
    int TipoDado = 0;
    // Kept as QVariant, like the others below, so that Renderizar can tell a null column with
    // ValorNulo.
    QVariant AssociaTabela;
    QString TabelaExterna;
    QVariant TeParametros;
    QVariant DescricaoCampo;
    QVariant Validacao;
};

// The caller prepares the statement and binds its values; this runs it and takes the first row.
// With no row it returns false and leaves campo untouched, which lets Renderizar try a second
// table with the same variable.
bool mreg_LerCampo(TConsulta &consulta, TCampoRenderizado &campo)
{
    consulta.Executar();
    if (!consulta.Proximo())
        return false;
    campo.TipoDado = consulta.Valor(QStringLiteral("TIPO_DADO")).toInt();
    campo.AssociaTabela = consulta.Valor(QStringLiteral("ASSOCIA_TABELA"));
    campo.TabelaExterna = consulta.Valor(QStringLiteral("TABELA_EXTERNA")).toString().trimmed();
    campo.TeParametros = consulta.Valor(QStringLiteral("TE_PARAMETROS"));
    campo.DescricaoCampo = consulta.Valor(QStringLiteral("DESCRICAO_CAMPO"));
    campo.Validacao = consulta.Valor(QStringLiteral("VALIDACAO"));
    return true;
}

// The session's competence and supplementary number put into a condition
// of the dictionary, which writes its texts in double quotes.
QString mreg_Condicao(const QString &condicao)
{
    QString resultado = condicao;
    // The word boundary keeps a longer name such as :CompetenciaX whole, and letter case is
    // ignored. The value goes in as a quoted literal, so no parameter of this name is left to
    // bind.
    resultado.replace(QRegularExpression(QStringLiteral(":Competencia\\b"),
                                         QRegularExpression::CaseInsensitiveOption),
                      TextoLiteralSQL(Info.Competencia));
    // A number needs no quotes: with Suplementar 2, "N = :suplementar" becomes "N = 2".
    resultado.replace(QRegularExpression(QStringLiteral(":Suplementar\\b"),
                                         QRegularExpression::CaseInsensitiveOption),
                      QString::number(Info.Suplementar));
    resultado.replace(u'"', u'\'');
    return resultado;
}

// A lookup's answer: a statement that does not run gives the stored text;
// nothing found, an empty answer or a later failure give the default.
QString mreg_Consultar(const std::function<void(TConsulta &)> &abrir, const QString &armazenado,
                       const QString &padrao)
{
    TConsulta consulta(AliasPadrao);
    // abrir must prepare, bind and execute. Its failures are caught apart from those of the
    // reading below because the two have different answers: the stored text here, the default
    // there.
    try {
        abrir(consulta);
    } catch (const EKoltErro &) {
        return armazenado;
    }
    try {
        if (!consulta.Proximo())
            return padrao;
        const QString texto = TextoMemoria(consulta.Valor(0));
        // Trimming serves only the test for blank; a text that is found is returned with its
        // spaces.
        return texto.trimmed().isEmpty() ? padrao : texto;
    } catch (const EKoltErro &) {
        return padrao;
    }
}

} // namespace

// The change-memory table is named after its register table plus two characters, "_M", so
// CLIENTES_M gives CLIENTES.
THistoricoMemoria::THistoricoMemoria(const TPedidoMemoria &pedido)
    : FPedido(pedido), FTabelaBase(pedido.Tabela.left(pedido.Tabela.size() - 2))
{
}

// FRegistro is deleted here, where TConjuntoDados is a complete type, as the deleter of a
// unique_ptr requires.
THistoricoMemoria::~THistoricoMemoria() = default;

// The search ignores letter case but keeps the name as the dictionary spells it, because
// Renderizar's queries compare Tabela with it exactly. An empty answer makes Carregar show the
// stored values unrendered.
void THistoricoMemoria::LerTabelaDicionario()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mreg_SQLTabelaDicionario);
    consulta.Vincular(QStringLiteral("TABELA"), FTabelaBase.toUpper());
    FTabelaDic = consulta.ValorUnico().toString();
}

// The record as it stands: the source of calculations and SQL details. A
// record that cannot be read leaves those renderings at their default.
void THistoricoMemoria::LerRegistroBase()
{
    FRegistro = std::make_unique<TConjuntoDados>(QStringLiteral("RegistroMemoria"));
    try {
        FRegistro->DefinirSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = :CHAVE")
                                  .arg(NomeSQL(FTabelaBase), NomeSQL(FPedido.NomeCampoChave)));
        FRegistro->DefinirParametro(QStringLiteral("CHAVE"), FPedido.CampoChave);
        FRegistro->Abrir();
    } catch (const EKoltErro &) {
        // A null FRegistro is the sign of an unreadable record: formulas then give the default,
        // and the parameters of an SQL detail are bound as null.
        FRegistro.reset();
    }
}

QList<TLinhaHistorico> THistoricoMemoria::Carregar()
{
    LerTabelaDicionario();
    LerRegistroBase();
    // Not every memory table has the ACAO column, and naming a missing one would make the whole
    // query fail, so it is selected only after this check.
    const bool temAcao = ExisteCampo(AliasPadrao, FPedido.Tabela, QStringLiteral("ACAO"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(mreg_SQLHistorico.arg(temAcao ? QStringLiteral(", A.Acao") : QString(), NomeSQL(FPedido.Tabela)));
    consulta.Vincular(QStringLiteral("TABDIC"), FTabelaBase.toUpper());
    // A text key is compared as text.
    consulta.Vincular(QStringLiteral("refer"), FPedido.Tamanho_CampoChave > 0 ? QVariant(FPedido.CampoChave.toString())
                                                                             : FPedido.CampoChave);
    consulta.Executar();
    QList<TLinhaHistorico> linhas;
    while (consulta.Proximo()) {
        TLinhaHistorico linha;
        linha.Usuario = consulta.Valor(QStringLiteral("NOME")).toString();
        linha.Data = consulta.Valor(QStringLiteral("DATA")).toDateTime();
        linha.Campo = consulta.Valor(QStringLiteral("CAMPO")).toString().trimmed();
        // A table that names its actions shows the field's name; the others
        // the dictionary's description.
        const QString descricao = temAcao ? QString() : consulta.Valor(QStringLiteral("DESCRICAO_CAMPO")).toString();
        // The field's own name also stands in when the dictionary has no description, since the
        // left join then gives null.
        linha.DescCampo = descricao.isEmpty() ? linha.Campo : descricao;
        linha.Acao = temAcao ? consulta.Valor(QStringLiteral("ACAO")).toString().trimmed()
                             : QStringLiteral("Alteração Cadastral");
        const QString anterior = consulta.Valor(QStringLiteral("CONTEUDO_MODIFICADO")).toString();
        const QString atual = consulta.Valor(QStringLiteral("VALOR_ATUAL")).toString();
        linha.Desc_Cont_Mod = FTabelaDic.isEmpty() ? anterior : Renderizar(linha.Campo, anterior);
        linha.Desc_Valor_Atual = FTabelaDic.isEmpty() ? atual : Renderizar(linha.Campo, atual);
        linhas.append(linha);
    }
    return linhas;
}

QString THistoricoMemoria::Renderizar(const QString &ACampo, const QString &AValor, const QString &APadrao)
{
    TCampoRenderizado campo;
    bool achou = false;
    try {
        TConsulta dicionario(AliasPadrao);
        dicionario.Preparar(mreg_SQLCampoDicionario);
        dicionario.Vincular(QStringLiteral("XTABELA"), FTabelaDic);
        dicionario.Vincular(QStringLiteral("XCAMPO"), ACampo);
        achou = mreg_LerCampo(dicionario, campo);
        if (!achou) {
            // In this module the supplementary number is part of the key too, so the condition and
            // its binding are added under the same flag; one without the other would not match the
            // statement.
            const bool suplementar = Info.Modulo == QStringLiteral("MIRZ");
            TConsulta meses(AliasPadrao);
            meses.Preparar(mreg_SQLCampoMeses + (suplementar ? QStringLiteral(" and Suplementar = :XSuplementar") : QString()));
            meses.Vincular(QStringLiteral("XCompetencia"), Info.Competencia);
            meses.Vincular(QStringLiteral("XTABELA"), FTabelaDic);
            meses.Vincular(QStringLiteral("XCAMPO"), ACampo);
            if (suplementar)
                meses.Vincular(QStringLiteral("XSuplementar"), Info.Suplementar);
            achou = mreg_LerCampo(meses, campo);
        }
    } catch (const EKoltErro &) {
        // A dictionary that cannot be read costs only the rendering of this value: the stored text
        // is shown and the history goes on.
        return AValor;
    }
    if (!achou)
        return AValor;

    const bool externaSQL = campo.TabelaExterna.compare(QStringLiteral("SQL"), Qt::CaseInsensitive) == 0;
    const QString parametros = campo.TeParametros.toString();
    // Each pair of numbers shares one path. The cases that leave by break, an external field
    // marked "SQL" and types 4 and 20, meet at the SQL detail after the switch.
    switch (campo.TipoDado) {
    case 0:
    case 16:
        return AValor;
    case 1:
    case 17: {
        if (ValorNulo(campo.AssociaTabela))
            return APadrao;
        // The key of a descriptive table is text: "A1" as well as "3".
        const QString chave = AValor.trimmed();
        return mreg_Consultar(
            [&](TConsulta &c) {
                // The captures by reference hold because mreg_Consultar calls the function before
                // it returns.
                c.Preparar(mreg_SQLDescritiva);
                c.Vincular(QStringLiteral("XID"), campo.AssociaTabela.toString().trimmed().toInt());
                c.Vincular(QStringLiteral("XCHAVE"), chave);
                c.Executar();
            },
            AValor, APadrao);
    }
    case 2:
    case 18: {
        if (externaSQL)
            break;
        if (campo.TabelaExterna.isEmpty() || ValorNulo(campo.TeParametros) || ValorNulo(campo.DescricaoCampo))
            return APadrao;
        // The parameters are parts split by ";": the key column (up to its first comma), the
        // column to show and an extra condition. "CODIGO,X;NOME;ATIVO = 1" looks up NOME where
        // CODIGO equals the stored value and ATIVO = 1.
        const QString chave = PegarTexto(parametros, 0, u';').section(u',', 0, 0).trimmed();
        const QString mostrar = PegarTexto(parametros, 1, u';').trimmed();
        const QString condicao = mreg_Condicao(PegarTexto(parametros, 2, u';'));
        return mreg_Consultar(
            [&](TConsulta &c) {
                // A blank value is searched with "is null", since "= null" matches nothing in SQL;
                // the statement then has no XPARAM, so none is bound.
                const bool vazio = AValor.trimmed().isEmpty();
                // One arg call fills all the markers together, so a "%1" inside the dictionary's
                // condition, as in LIKE '%1', is not taken for a marker.
                c.Preparar(QStringLiteral("Select %1 From %2 where (%3 %4 ) and ( %5 )")
                               .arg(NomeSQL(mostrar), NomeSQL(campo.TabelaExterna), NomeSQL(chave),
                                    vazio ? QStringLiteral(" is null") : QStringLiteral(" = :XPARAM"),
                                    condicao.trimmed().isEmpty() ? QStringLiteral(" 0=0 ") : condicao));
                if (!vazio)
                    c.Vincular(QStringLiteral("XPARAM"), AValor);
                c.Executar();
            },
            AValor, APadrao);
    }
    case 3:
    case 19: {
        // The formula works on the record as it stands and AValor is not used, so the old and the
        // new value of a history row render alike. Without a formula or a record there is nothing
        // to calculate.
        if (ValorNulo(campo.Validacao) || !FRegistro || FRegistro->Quantidade() == 0)
            return APadrao;
        try {
            TMathParser parser;
            // The record is registered under the dictionary's table name in upper case, the name
            // by which a formula can refer to its columns.
            parser.RegisterUserDataSet(FTabelaDic.toUpper(), FRegistro.get());
            const QString texto = TextoMemoria(parser.Exec(campo.Validacao.toString()).ParaQVariant());
            return texto.isEmpty() ? APadrao : texto;
        } catch (const std::exception &) {
            // A formula that fails gives the default for this value instead of ending the whole
            // listing.
            return APadrao;
        }
    }
    case 4:
    case 20:
        break;
    default:
        return APadrao;
    }
    // An SQL detail: the field's present value, from the statement the
    // dictionary keeps, over the record as it stands.
    if (!externaSQL || ValorNulo(campo.TeParametros) || ValorNulo(campo.DescricaoCampo))
        return APadrao;
    // The third part holds the whole statement here, not just a condition. Competence and
    // supplementary number are already literals after this call, so the loop below does not meet
    // them as parameters.
    const QString sql = mreg_Condicao(PegarTexto(parametros, 2, u';'));
    return mreg_Consultar(
        [&](TConsulta &c) {
            c.Preparar(sql);
            // Static, so the pattern is compiled once and not for each value rendered.
            static const QRegularExpression parametro(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
            for (auto it = parametro.globalMatch(sql); it.hasNext();) {
                const QString nome = it.next().captured(1);
                // A parameter takes the value of the record's column of the same name; a name the
                // record lacks is bound as null, so that no parameter found stays unbound.
                const bool temCampo = FRegistro && FRegistro->IndiceCampo(nome) >= 0;
                c.Vincular(nome, temCampo ? FRegistro->Valor(nome) : QVariant());
            }
            c.Executar();
        },
        AValor, APadrao);
}
