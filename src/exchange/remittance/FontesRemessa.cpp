/*
 * Lists the data sources a remittance layout can read, builds the SQL text of a run over them, and
 * feeds the instalment grid of the data page. A source is picked by its position in the running
 * module's list, and the table and link names come from DicCamposLink and pass through NomeSQL
 * before they enter the SQL. One column table serves both the detail query and the grid, so the
 * two return the same fields. Instalment filters are written against the aliases carne and
 * parcela, which both queries must keep. TParcelasRemessa holds the current register row and the
 * filter in force: Abrir sets the first, AplicarFiltro the second, and both then run the same
 * query again.
 */
#include "FontesRemessa.h"

#include "Auditoria.h"
#include "Banco.h"
#include "Constantes.h"
#include "FuncoesDatas.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "Info.h"
#include "MotorRemessa.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"

namespace {

// The columns of the carnê and of the instalment behind each detail field;
// an instalment column that repeats a carnê column carries "_1".
struct fontes_ColunaDetalhe
{
    const char *Campo;
    const char *Expressao;
};

// Campo becomes the SQL alias and also the field name declared on the grid's data set. The
// calculated fields read PARCELA, STATUS_1, TRIBUTO, AVISO, TIPO_CARNE, STATUS and
// COMPETENCIA_BASE by these names, so renaming an entry means changing them too. STATUS is the
// carnê's, STATUS_1 the instalment's.
const fontes_ColunaDetalhe fontes_Colunas[] = {
    {"REFERENCIAL", "carne.REFERENCIAL"},
    {"REFERENCIAL_DADOS", "carne.REFERENCIAL_DADOS"},
    {"VENCIMENTO", "carne.VENCIMENTO"},
    {"TOTAL", "carne.TOTAL"},
    {"COMPETENCIA", "carne.COMPETENCIA"},
    {"PAGTO", "carne.PAGTO"},
    {"TRIBUTO", "carne.TRIBUTO"},
    {"AVISO", "carne.AVISO"},
    {"VLR_PAGO", "carne.VLR_PAGO"},
    {"TIPO_CARNE", "carne.TIPO_CARNE"},
    {"COMPETENCIA_BASE", "carne.COMPETENCIA_BASE"},
    {"REFERENCIAL_1", "parcela.REFERENCIAL"},
    {"REFERENCIAL_CARNE", "parcela.REFERENCIAL_CARNE"},
    {"VENCIMENTO_1", "parcela.VENCIMENTO"},
    {"DATA_PAGTO", "parcela.DATA_PAGTO"},
    {"VALOR", "parcela.VALOR"},
    {"VLR_PAGO_1", "parcela.VLR_PAGO"},
    {"STATUS_1", "parcela.STATUS"},
    {"DATA_CONTABIL", "parcela.DATA_CONTABIL"},
    {"PARCELA", "parcela.PARCELA"},
    {"STATUS", "carne.STATUS"},
    {"DESCONTO", "carne.DESCONTO"},
};

QString fontes_ColunasDetalhe()
{
    QStringList colunas;
    for (const fontes_ColunaDetalhe &c : fontes_Colunas)
        colunas.append(QStringLiteral("%1 as %2").arg(QLatin1String(c.Expressao), QLatin1String(c.Campo)));
    return colunas.join(QStringLiteral(", "));
}

QString fontes_Condicao(const QString &filtro)
{
    // The callers put the result between parentheses in a where clause, so a blank filter must
    // still yield a condition: "0=0" keeps the clause valid and lets every row through.
    return filtro.trimmed().isEmpty() ? QStringLiteral("0=0") : filtro;
}

const QString fontes_Atencao = QStringLiteral("Atenção!!!");

// A stored competence in words; one that is not a competence as it stands.
QString fontes_CompetenciaExtenso(const QString &competencia)
{
    if (competencia.isEmpty())
        return competencia;
    try {
        // The conversion throws on text it cannot read as a competence. Catching it here lets the
        // grid row show the stored text instead of failing while its notice text is calculated.
        return Compete_Extenso(competencia, false);
    } catch (const EKoltErro &) {
        return competencia;
    }
}

} // namespace

QList<TFonteRemessa> FontesRemessa(const QString &modulo)
{
    if (modulo != QLatin1String("KOLT"))
        return {};
    // The position is what selects a source (2 gives KOLT_Parcelas), so an entry inserted or moved
    // here makes existing values point to another table; new ones belong at the end. Only the
    // first names a dictionary module, so the other two offer just accounts in their sort list.
    return {
        {QStringLiteral("Divida Ativa - Cadastro"), QStringLiteral("KOLT_LDivida"), QStringLiteral("KOLT_LDivida"), 0,
         QStringLiteral("KOLT")},
        {QStringLiteral("Divida Ativa - Carnes"), QStringLiteral("KOLT_Carnes"), QStringLiteral("KOLT_LDivida"), 0, QString()},
        {QStringLiteral("Divida Ativa - Parcelas"), QStringLiteral("KOLT_Parcelas"), QStringLiteral("KOLT_LDivida"), 0,
         QString()},
    };
}

TFonteRemessa FonteRemessa(int tipoArquivo)
{
    const QList<TFonteRemessa> fontes = FontesRemessa(Info.Modulo);
    // The range is tested before at(), which requires a valid index. For KOLT 0 to 2 pass, while
    // -1 or 3 is refused; for another module the list is empty and each value is refused.
    if (tipoArquivo < 0 || tipoArquivo >= fontes.size() || fontes.at(tipoArquivo).TabelaDados.isEmpty())
        throw ERecusa(fontes_Atencao, QStringLiteral("Tabela não cadastrada no vetor de constantes!!!"));
    return fontes.at(tipoArquivo);
}

QList<TOrdemRemessa> OrdensRemessa(const TFonteRemessa &fonte)
{
    QList<TOrdemRemessa> ordens;
    // Shared by both queries below, which must therefore select the field or account first and the
    // description second. Entries are appended, so the order of the two calls is the order of the
    // list.
    const auto ler = [&ordens](TConsulta &c) {
        c.Executar();
        while (c.Proximo())
            ordens.append({c.Valor(0).toString().trimmed(), c.Valor(1).toString().trimmed()});
    };
    if (!fonte.ModuloDicionario.isEmpty()) {
        TConsulta campos(AliasPadrao);
        campos.Preparar(QStringLiteral("select NOME_CAMPO, DESCRICAO_CAMPO from UVE_DICIONARIO_DADOS where (MODULO = :MODULO) "
                                       "order by NOME_CAMPO"));
        campos.Vincular(QStringLiteral("MODULO"), fonte.ModuloDicionario);
        ler(campos);
    }
    TConsulta contas(AliasPadrao);
    contas.Preparar(QStringLiteral("select CONTA, DESCRICAO from ZEQ_PLANO_CONTAS where (ATIVA = 'S') and (MODULO = :MODULO) "
                                   "and (COMPETENCIA = :COMPETENCIA) order by CONTA"));
    contas.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    contas.Vincular(QStringLiteral("COMPETENCIA"), Info.Competencia);
    ler(contas);
    return ordens;
}

QString DescricaoOrdemRemessa(const TFonteRemessa &fonte, const QString &campo)
{
    // Builds the whole list, with its queries, on each call. The entries are already trimmed, so
    // only the name asked for is trimmed here; the comparison is case-sensitive and the first
    // match wins, a dictionary field before an account of the same text.
    for (const TOrdemRemessa &ordem : OrdensRemessa(fonte))
        if (ordem.Campo == campo.trimmed())
            return ordem.Descricao;
    return QString();
}

TTabelaDicionarioRemessa TabelaDicionarioRemessa(const QString &tabela)
{
    TTabelaDicionarioRemessa t;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select CAMPO_CHAVE, TIPO from UVE_DICIONARIO_TABELAS where upper(TABELA) = upper(:TABELA)"));
    c.Vincular(QStringLiteral("TABELA"), tabela);
    c.Executar();
    // Without a dictionary row the defaults of the struct stay: key D000 and not monthly. A row
    // with a blank key field also keeps D000, though its type still counts.
    if (c.Proximo()) {
        if (!c.Valor(0).toString().trimmed().isEmpty())
            t.CampoChave = c.Valor(0).toString().trimmed();
        t.Mensal = c.Valor(1).toString().trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    }
    return t;
}

QString RotuloParcela(int parcela)
{
    if (parcela == 0)
        return QStringLiteral("Única");
    // For example 7 gives "7ª" and 12345 gives "2345ª".
    return QString::number(parcela).right(4) + QStringLiteral("ª");
}

QString SQLPrincipalRemessa(const TFonteRemessa &fonte, const QString &filtroCadastro, const QString &ordem)
{
    const TDicInfo tabelas = DicCamposLink(Info.Modulo);
    // The three values go in through a single arg call, which replaces the markers in one pass. A
    // filter holding text such as like '%1' is thus left alone; chained calls would take it for a
    // marker.
    QString sql = QStringLiteral("SELECT A.%1 as Referencial, A.*\nFROM %2 A\nWHERE (%3)")
                      .arg(NomeSQL(tabelas.Campo_Dados_Ref), NomeSQL(fonte.TabelaDados),
                           fontes_Condicao(filtroCadastro));
    if (!ordem.trimmed().isEmpty()) {
        QStringList colunas;
        // Each column gets the alias A and a checked name. For example "D001 desc, D002" becomes
        // "A.D001 desc, A.D002". Only "desc" is carried over as a second word, in either case;
        // anything else, such as "asc", is dropped and leaves the ascending default.
        for (const QString &coluna : ordem.split(u',', Qt::SkipEmptyParts)) {
            QStringList partes = coluna.trimmed().split(u' ', Qt::SkipEmptyParts);
            QString texto = QStringLiteral("A.") + NomeSQL(partes.value(0));
            if (partes.value(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0)
                texto += QStringLiteral(" desc");
            colunas.append(texto);
        }
        sql += QStringLiteral("\nORDER BY ") + colunas.join(QStringLiteral(", "));
    }
    return sql;
}

QString SQLDetalheRemessa(const TFonteRemessa &, const QString &filtroParcelas)
{
    const TDicInfo tabelas = DicCamposLink(Info.Modulo);
    // The test on parcela.REFERENCIAL discards the empty rows the left joins produce for a
    // register row without carnês or a carnê without instalments. Unlike the grid's query, this
    // one sets no condition on the carnê's status. The caller has to bind :REFERENCIAL.
    return QStringLiteral("select %1\n"
                          "from %2 cadastro\n"
                          "left join %3 carne on (carne.REFERENCIAL_DADOS = cadastro.%4)\n"
                          "left join %5 parcela on (parcela.REFERENCIAL_CARNE = carne.REFERENCIAL)\n"
                          "where (cadastro.%6 = :REFERENCIAL) and\n"
                          "(parcela.REFERENCIAL is not null) and\n"
                          "(%7)\n"
                          "order by carne.AVISO, parcela.PARCELA")
        .arg(fontes_ColunasDetalhe(), NomeSQL(tabelas.Tabela_Principal), NomeSQL(tabelas.Tabela_Carnes),
             NomeSQL(tabelas.Campo_Dados_Ref), NomeSQL(tabelas.Tabela_Parcelas), NomeSQL(tabelas.Campo_Principal_Link),
             fontes_Condicao(filtroParcelas));
}

void DeclararFiltroParcelas(TConstrutorDeFiltro &filtro)
{
    filtro.SetMode(TConstrutorDeFiltro::moSQL);
    filtro.LimpaCampos();
    const QString normal = QStringLiteral("Normal");
    // The first argument is the SQL name, which ends up in the condition text. Its prefix must be
    // an alias that both SQLDetalheRemessa and Reabrir define, or the database refuses the filter.
    filtro.AddCampos(QStringLiteral("carne.aviso"), QStringLiteral("Aviso"), u'C', 6, 0, QStringLiteral("nil"), normal);
    filtro.AddCampos(QStringLiteral("parcela.data_contabil"), QStringLiteral("Contabilizado"), u'D', 8, 0,
                     QStringLiteral("nil"), normal);
    filtro.AddCampos(QStringLiteral("carne.data_criacao"), QStringLiteral("Criação do carnê"), u'D', 8, 0,
                     QStringLiteral("nil"), normal);
    filtro.AddCampos(QStringLiteral("parcela.valor"), QStringLiteral("Lançado"), u'N', 10, 2, QStringLiteral("nil"), normal);
    filtro.AddCampos(QStringLiteral("parcela.data_pagto"), QStringLiteral("Pagamento"), u'D', 8, 0, QStringLiteral("nil"),
                     normal);
    filtro.AddCampos(QStringLiteral("parcela.vlr_pago"), QStringLiteral("Pago"), u'N', 10, 2, QStringLiteral("nil"), normal);
    filtro.AddCampos(QStringLiteral("parcela.parcela"), QStringLiteral("Parcela"), u'N', 3, 0, QStringLiteral("nil"), normal);
    filtro.AddCampos(QStringLiteral("carne.status"), QStringLiteral("Status do carnê"), u'N', 10, 0, QStringLiteral("nil"),
                     normal);
    filtro.AddCampos(QStringLiteral("parcela.status"), QStringLiteral("Status da parcela"), u'N', 10, 0,
                     QStringLiteral("nil"), normal);
    filtro.AddCampos(QStringLiteral("carne.tributo"), QStringLiteral("Tributo"), u'C', 2, 0, QStringLiteral("Tbl_Tributo"),
                     normal);
    filtro.AddCampos(QStringLiteral("parcela.vencimento"), QStringLiteral("Vencimento"), u'D', 8, 0,
                     QStringLiteral("nil"), normal);
    // These rows fill Tbl_Tributo, the table named by the "Tributo" field above; the two names
    // must match. The description is passed before the code, the reverse of the select order.
    TConsulta tributos(AliasPadrao);
    tributos.Preparar(QStringLiteral("SELECT TRIBUTO, DESCRICAO FROM ZEQ_TRIBUTOS WHERE (MODULO = :MODULO)"));
    tributos.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    tributos.Executar();
    while (tributos.Proximo())
        filtro.AddTabela(QStringLiteral("Tbl_Tributo"), tributos.Valor(1).toString(), u'C', tributos.Valor(0).toString());
}

QString TextoStatusParcelaRemessa(const QVariant &status)
{
    const int codigo = InteiroOuZero(status);
    // The range test comes before the lookup, so a code outside the status table gives an empty
    // text.
    return codigo >= 0 && codigo < vt_Status_Parcela.Count() ? vt_Status_Parcela.Texto(codigo) : QString();
}

// The taxes are read once, here, so later changes to them are not seen by an open grid. The
// C_Tributo calculation captures this object; that stays valid because the class, with its
// unique_ptr and declared destructor, can be neither copied nor moved.
TParcelasRemessa::TParcelasRemessa(QString legenda, QString chavePesquisa)
    : FDados(std::make_unique<TConjuntoDados>(QStringLiteral("TB_Tributario")))
    , FLegenda(std::move(legenda))
    , FChave(std::move(chavePesquisa))
{
    FDados->DefinirConexao(AliasPadrao);
    LerTributos();
    DeclararCampos();
}

void TParcelasRemessa::LerTributos()
{
    TConsulta tributos(AliasPadrao);
    tributos.Preparar(QStringLiteral("SELECT TRIBUTO, DESCRICAO FROM ZEQ_TRIBUTOS WHERE (MODULO = :MODULO)"));
    tributos.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    tributos.Executar();
    // The code is trimmed for the key because the C_Tributo calculation trims the row's code
    // before looking it up; both sides must do the same.
    while (tributos.Proximo())
        FTributos.insert(tributos.Valor(0).toString().trimmed(), tributos.Valor(1).toString());
}

void TParcelasRemessa::DeclararCampos()
{
    // The grid shows seven columns; the others stay for the groups and the
    // calculated texts.
    static const struct {
        const char *Nome;
        const char *Rotulo;
    } visiveis[] = {{"VENCIMENTO_1", "Vencimento"}, {"VALOR", "Lançado"},   {"DATA_PAGTO", "Pagamento"},
                    {"VLR_PAGO_1", "Pago"},         {"DATA_CONTABIL", "Contabilizado"}};
    TCampo parcela = NovoCampo(QStringLiteral("C_Parcela"), QMetaType::QString, QStringLiteral("Parcela"), true, 5, 8);
    parcela.Calculo = [](const TConjuntoDados &d) {
        // An empty PARCELA converts to 0 and so reads "Única", like a real instalment 0.
        return QVariant(RotuloParcela(d.Valor(QStringLiteral("PARCELA")).toInt()));
    };
    FDados->AdicionarCampo(parcela);
    for (const auto &v : visiveis) {
        // Labels hold accented letters and are read as UTF-8; the field names are plain ASCII and
        // must match a Campo of the column table.
        TCampo campo = NovoCampo(QLatin1String(v.Nome), QMetaType::UnknownType, QString::fromUtf8(v.Rotulo), true, 0, 12);
        if (campo.Nome == QLatin1String("VALOR") || campo.Nome == QLatin1String("VLR_PAGO_1"))
            campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        FDados->AdicionarCampo(campo);
    }
    TCampo status = NovoCampo(QStringLiteral("C_Status_Parcela"), QMetaType::QString, QStringLiteral("Status"), true, 60, 20);
    status.Calculo = [](const TConjuntoDados &d) {
        return QVariant(TextoStatusParcelaRemessa(d.Valor(QStringLiteral("STATUS_1"))));
    };
    FDados->AdicionarCampo(status);
    TCampo tributo = NovoCampo(QStringLiteral("C_Tributo"), QMetaType::QString, QStringLiteral("Tributo"), false, 100);
    tributo.Calculo = [this](const TConjuntoDados &d) {
        const QString codigo = d.Valor(QStringLiteral("TRIBUTO")).toString().trimmed();
        return QVariant(FTributos.value(codigo, codigo));
    };
    FDados->AdicionarCampo(tributo);
    TCampo aviso = NovoCampo(QStringLiteral("C_Aviso"), QMetaType::QString, QStringLiteral("Aviso"), false, 100);
    aviso.Calculo = [](const TConjuntoDados &d) {
        // The parts are joined as notice, kind, carnê status and base competence. A status outside
        // the table leaves its place empty but keeps the separators, so the parts hold their
        // positions.
        const int statusCarne = d.Valor(QStringLiteral("STATUS")).toInt();
        return QVariant(d.Valor(QStringLiteral("AVISO")).toString() + QStringLiteral(" - ")
                        + BuscarDesTipoCarne(d.Valor(QStringLiteral("TIPO_CARNE")).toInt()) + QStringLiteral(" - ")
                        + (statusCarne >= 0 && statusCarne < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(statusCarne)
                                                                                      : QString())
                        + QStringLiteral(" - Base de Cálculo: ")
                        + fontes_CompetenciaExtenso(d.Valor(QStringLiteral("COMPETENCIA_BASE")).toString().trimmed()));
    };
    FDados->AdicionarCampo(aviso);
    // Declares the remaining query columns as hidden fields, so that the calculations can read
    // them. The five already added as visible, such as VALOR, are skipped to avoid a second
    // declaration; the other 17 of the 22 are added here.
    for (const fontes_ColunaDetalhe &c : fontes_Colunas) {
        const QString nome = QLatin1String(c.Campo);
        if (FDados->IndiceCampo(nome) < 0)
            FDados->AdicionarCampo(NovoCampo(nome, QMetaType::UnknownType, nome, false));
    }
}

// Defined here because the header only forward-declares TConjuntoDados, and unique_ptr needs the
// complete type to delete it.
TParcelasRemessa::~TParcelasRemessa() = default;

void TParcelasRemessa::Abrir(const QVariant &referencial)
{
    // Kept so that a later change of filter reads the same register row again.
    FReferencial = referencial;
    Reabrir();
}

void TParcelasRemessa::Reabrir()
{
    const TDicInfo tabelas = DicCamposLink(Info.Modulo);
    FDados->Fechar();
    // The condition on carne.STATUS also removes the row a register entry without carnês would
    // give. A carnê of status 1 without instalments still yields a row, with empty instalment
    // columns, unless the filter excludes it. The filter is wrapped in parentheses so that an "or"
    // inside it cannot escape the conditions before it.
    FDados->DefinirSQL(
        QStringLiteral("select %1\n"
                       "from %2 cadastro\n"
                       "left join %3 carne on (cadastro.%4 = carne.REFERENCIAL_DADOS)\n"
                       "left join %5 parcela on (carne.REFERENCIAL = parcela.REFERENCIAL_CARNE)\n"
                       "where ((carne.STATUS = 1) and (cadastro.%6 = :REFERENCIAL))%7\n"
                       "order by carne.AVISO, parcela.PARCELA")
            .arg(fontes_ColunasDetalhe(), NomeSQL(tabelas.Tabela_Principal), NomeSQL(tabelas.Tabela_Carnes),
                 NomeSQL(tabelas.Campo_Dados_Ref), NomeSQL(tabelas.Tabela_Parcelas), NomeSQL(tabelas.Campo_Principal_Link),
                 FFiltro.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(FFiltro)));
    // Before Abrir has been called there is no register row, and the query runs with 0 in its
    // place.
    FDados->DefinirParametro(QStringLiteral("REFERENCIAL"), FReferencial.isValid() ? FReferencial : QVariant(0));
    FDados->Abrir();
}

bool TParcelasRemessa::AplicarFiltro(const QString &resultado)
{
    const QString prefixo = QStringLiteral("Formulário: ") + FLegenda + QStringLiteral(" || ");
    if (resultado.trimmed().isEmpty()) {
        FFiltro.clear();
        Reabrir();
        AuditarAcessoNoPrograma(FChave, prefixo + QStringLiteral("Desativou o Filtro."));
        return false;
    }
    // Set before the query runs, since Reabrir takes the condition from this field.
    FFiltro = resultado;
    try {
        Reabrir();
    } catch (const EBancoDados &) {
        // The filter must be cleared before reopening, or the same refused condition would run
        // again. The grid is thus readable and the audit written by the time the refusal is
        // thrown. Only database errors are handled this way; other exceptions pass through.
        FFiltro.clear();
        Reabrir();
        AuditarAcessoNoPrograma(FChave,
                                prefixo + QStringLiteral("Construção do Filtro Inválido! O Filtro foi Desativado."));
        throw ERecusa(fontes_Atencao, QStringLiteral("Construção de Filtro Inválido! "));
    }
    // Audited after the query has been reopened, so the count recorded is that of the filtered
    // rows.
    AuditarAcessoNoPrograma(FChave, prefixo
                                        + QStringLiteral("Ativou o Filtro \"%1\". Resultado: %2 Registro(s).")
                                              .arg(resultado)
                                              .arg(FDados->Quantidade()));
    return true;
}
