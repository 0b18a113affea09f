// What geometry shows when its own material cannot draw it.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 Colour = {1, 0, 0, 1};

vertexshader FlatVS(vec3 aPosition : POSITION)
{
    void main() { gl_Position = WorldViewProj * vec4(aPosition, 1.0); }
}

pixelshader FlatPS
{
    out vec4 oColour;
    void main() { oColour = Colour; }
}

technique FlatRed < string shadername = "FlatRed"; >
{
    pass P0
    {
        ZEnable = true;
        CullMode = None;
        VertexShader = FlatVS;
        PixelShader = FlatPS;
    }
}
