%cursor%PARA-NAME.
    CONTINUE
    .
